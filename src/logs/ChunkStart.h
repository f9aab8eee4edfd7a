#pragma once

#include "foundation/Tokenizer.h"

namespace bv {

// Positions `file` at the first line that begins in the chunk [begin, end) of it, for reading
// a file in chunks on several threads: the line standing across `begin` belongs to the chunk
// before. When no line begins in the chunk, the stream stands at or after `end`. False when
// the stream could not be positioned.
bool seekChunkStart(LogFile &file, FileOffset begin, FileOffset end);

} // namespace bv
