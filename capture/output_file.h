// The file a recording is written to: a new temporary file beside the wanted one, renamed onto
// it only when the recording is complete, so no half-written video ever carries the name and an
// existing file survives a failed recording. A wanted name that is a symbolic link stands for
// the file it points to.
#pragma once

#include <string>

struct AVIOContext;

// Removes the temporary file of the recording in progress, if any, and says on standard error
// that the recording was abandoned and whether a file of that name was there before and is
// kept: async-signal-safe, for an immediate exit (a second stop signal, or a stop the
// recording did not get to in time).
void abandonUnfinishedRecording() noexcept;

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile() { discard(); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the temporary file (exclusively, with the permissions a new file gets) and an
    // output context on it, after removing temporaries that killed recordings left in that
    // folder; false with error() naming the file and the reason.
    bool create(const std::string& file);
    // libavformat writes through this; a failed write is kept in its error field.
    AVIOContext* io() const { return io_; }
    // Flushes, syncs and closes the temporary file and renames it onto the wanted name.
    bool commit();
    // Closes and removes the temporary file, if there is one.
    void discard();

    const std::string& temporaryPath() const { return temporaryPath_; }
    const std::string& error() const { return error_; }

private:
    bool fail(const std::string& reason);
    void closeIo();

    std::string file_;    // as the user named it, for messages
    std::string target_;  // the file the recording replaces: file_, or where its links lead
    std::string temporaryPath_;
    int descriptor_ = -1;
    AVIOContext* io_ = nullptr;
    std::string error_;
};
