// The characters of a text and its lines, with the kinds of encoding and line break: the few
// types every other piece of the text model speaks in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tabulex {

using Char = char32_t;
using Line = std::u32string;
using LineView = std::u32string_view;
using Lines = std::vector<Line>;

enum class Encoding { Utf8, Windows1252, Utf16Le, Utf16Be };
enum class LineBreak : std::uint8_t { CrLf, Lf, Cr };

}  // namespace tabulex
