#pragma once

// The error report's full stop, case by case: the rule on its own (AppendFullStop) and the
// report that shows it in its box take the same messages to the same texts.

namespace pocken::test_support {

struct FullStopCase {
  const char* name;
  const char* message;  // UTF-8, as an exception carries it
  const char* shown;
};

inline constexpr FullStopCase kFullStopCases[] = {
    {"Letter", "'' is not a valid integer value", "'' is not a valid integer value."},
    {"SystemError", "No such file or directory", "No such file or directory."},
    {"Digit", "Error 5", "Error 5."},
    {"FullStop", "Ends with a.", "Ends with a."},
    {"ExclamationMark", "Stop!", "Stop!"},  // '!' sorts before '.'
    {"Blank", "Blank ", "Blank "},
    {"Comma", "Comma,", "Comma,"},
    {"Hyphen", "Hyphen-", "Hyphen-"},
    {"Quote", "Quote\"", "Quote\""},
    {"Parenthesis", "Paren)", "Paren)"},
    {"Apostrophe", "Apostrophe'", "Apostrophe'"},
    {"Plus", "Plus+", "Plus+"},
    {"Star", "Star*", "Star*"},
    {"LineBreak", "Line\n", "Line\n"},
    {"Slash", "Slash/", "Slash/."},  // '/' sorts right after '.'
    {"Colon", "Colon:", "Colon:."},
    {"QuestionMark", "Question?", "Question?."},
    {"Bracket", "Bracket]", "Bracket]."},
    {"Tilde", "Tilde~", "Tilde~."},
    {"Markup", "<b>fett</b>", "<b>fett</b>."},              // the box shows it as text
    {"Utf8Umlaut", "Umlaut \xC3\xA4", "Umlaut \xC3\xA4."},  // "ä"
    {"Utf8Euro", "Euro \xE2\x82\xAC", "Euro \xE2\x82\xAC."},
    {"Utf8LastCharacters", "Gr\xC3\xB6\xC3\x9F", "Gr\xC3\xB6\xC3\x9F."},  // "Größ"
    {"Utf8InsideTheMessage", "'f\xC3\xBCnf' is not a valid integer value",
     "'f\xC3\xBCnf' is not a valid integer value."},
    {"Empty", "", ""},
    {"FullStopAlone", ".", "."},
    {"OneLetter", "a", "a."},
};

}  // namespace pocken::test_support
