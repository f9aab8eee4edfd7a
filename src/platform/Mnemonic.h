#pragma once

#include <string>
#include <string_view>

namespace bv {

// A control's caption with its access key (Alt and the letter) marked for the toolkit: the
// first occurrence of the letter in the caption, either case, is underlined ("Se&tting");
// a caption without it takes the letter in parentheses, as Japanese captions do, before a
// closing colon, ellipsis, parenthesis or full stop ("サーバー(&S):"). An ampersand of the caption
// itself is doubled. Key 0 leaves the caption as it reads. UTF-8 in and out.
std::string mnemonicCaption(std::string_view caption, char key);

} // namespace bv
