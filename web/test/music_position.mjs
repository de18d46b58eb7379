// Where the heard music is in the song: windows of the samples a page played, found in
// libmikmod's own rendering of the song sample for sample (the page's mixer is libmikmod's, so
// the music it plays is that rendering, in pieces where sound was skipped or starved).
const hashFrames = 16;  // frames a lookup hashes
export const windowFrames = 256;  // frames a match checks

// FNV-1a over the 16-bit samples of `hashFrames` stereo frames from frame `at`.
function hash(samples, at) {
  let h = 0x811c9dc5;
  for (let i = 2 * at; i < 2 * (at + hashFrames); ++i) h = Math.imul(h ^ (samples[i] & 0xffff), 0x01000193);
  return h >>> 0;
}

export class SongIndex {
  #rendered;
  #hashes;
  #order;  // frame offsets, by hash

  // `rendered`: 16-bit stereo, interleaved, from the song's start.
  constructor(rendered) {
    this.#rendered = rendered;
    const count = rendered.length / 2 - windowFrames;
    this.#hashes = new Uint32Array(count);
    for (let at = 0; at < count; ++at) this.#hashes[at] = hash(rendered, at);
    this.#order = Uint32Array.from({ length: count }, (_, i) => i).sort((a, b) => this.#hashes[a] - this.#hashes[b]);
  }

  get seconds() {
    return this.#rendered.length / 2 / 44100;
  }

  // The frame of the song at which the `windowFrames` heard frames from frame `at` of `heard`
  // (16-bit stereo, interleaved) are, or -1 where they are not (silence, or beyond the
  // rendering). A song repeats itself: of the places that sound the same, the one nearest the
  // frame `near`.
  locate(heard, at, near = 0) {
    if (2 * (at + windowFrames) > heard.length) return -1;
    // Silence is anywhere: only a window with sound says where it is.
    if (heard.subarray(2 * at, 2 * (at + windowFrames)).every((sample) => sample === 0)) return -1;
    const wanted = hash(heard, at);
    let low = 0;
    let high = this.#order.length;
    while (low < high) {
      const middle = (low + high) >>> 1;
      if (this.#hashes[this.#order[middle]] < wanted) low = middle + 1;
      else high = middle;
    }
    let found = -1;
    for (let i = low; i < this.#order.length && this.#hashes[this.#order[i]] === wanted; ++i) {
      const from = this.#order[i];
      if (this.#matches(heard, at, from) && (found < 0 || Math.abs(from - near) < Math.abs(found - near))) found = from;
    }
    return found;
  }

  #matches(heard, at, from) {
    for (let i = 0; i < 2 * windowFrames; ++i) if (heard[2 * at + i] !== this.#rendered[2 * from + i]) return false;
    return true;
  }
}


// The song's position through what a page played: for each heard block (`samples` 16-bit stereo
// interleaved, `times` when each block of `blockFrames` frames was heard, ms), the first window
// found in the song, as { heard (s), song (s) }; blocks with none are left out. Each window is
// looked for near where the first one found puts it: song − heard stays what it was while the
// music keeps pace.
export function songTimeline(index, { samples, times, blockFrames }) {
  const rate = 44100;
  const found = [];
  let offset;  // song − heard, s, at the first window found
  for (let block = 0; block < times.length; ++block) {
    for (let frame = 0; frame + windowFrames <= blockFrames; frame += windowFrames / 4) {
      const heard = times[block] / 1000 + frame / rate;
      const near = offset === undefined ? 0 : Math.round((heard + offset) * rate);
      const at = index.locate(samples, block * blockFrames + frame, near);
      if (at < 0) continue;
      offset ??= at / rate - heard;
      found.push({ heard, song: at / rate });
      break;
    }
  }
  return found;
}
