// Why a load was refused: told from the screening, the TGA reader, the decoders and the
// routes up to the builder, so that a log or a test can tell one refusal from another.
#pragma once

enum class LoadRefusal {
    none,               // loaded
    missingResource,    // no resource of that id and type name
    emptyData,          // no bytes at all
    unknownFormat,      // not JPEG, GIF, PNG or BMP by its signature; TGA: not type 2 or 10
    truncated,          // the data ends before the header, or before the pixels it promises
    badHeader,          // a side of 0, no components, a depth the reader does not take
    tooLarge,           // a side above maxPictureSide, or more bytes than a load takes
    overBudget,         // decoding would need more than decodeBudgetBytes
    corruptData,        // the decoder refused the compressed data, or found another size
    packetsOverrun,     // TGA run-length packets hold more pixels than the image
    outOfMemory,        // a buffer within the budget could not be had
    cannotOpen,         // the file cannot be opened or read
    pathTooLong,        // the path does not fit ImageTextureBuilder::maxPathChars
    tempFileFailed,     // the private temporary file could not be made
    kindLoadsNothing,   // SourceKind::RecordOnly: recorded, nothing loaded
    unknownKind,        // not a SourceKind: the record is left alone
};

// The enumerator's name, e.g. "overBudget".
const char* refusalName(LoadRefusal refusal);
