// The text console of the dialogues: screen operations on the 80 x 25 screen
// (columns and rows counted from 1), line input, and the number texts that
// every dialogue writes and reads. All texts are code page 437 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/real.hpp"

// Screen operations.
void ClearScreen();
void GoTo(int column, int row);
void DeleteLine();
int CursorRow();
void SetTextColour(int colour);
void Write(std::string_view text);
void NewLine();

// Line input. ReadLine echoes keys until Enter (at most 126 characters;
// Backspace erases one, Esc all) and moves to the next row. Ctrl-Break
// writes "^C", ends the line and ends the program with exit code 255; end of
// input ends it at once with 255.
inline constexpr std::size_t MaxLineLength = 126;
std::string ReadLine();
char ReadAnswer();  // first character of the line, '\r' for an empty line
void WaitForEnter();

// Number texts.
std::string IntegerText(long value);
std::string ScientificText(Real value);  // always 10 characters
std::string FixedText(Real value);       // at least 5 characters, one decimal

// Conversions of typed answers: false when the text does not convert.
bool ParseInteger(std::string_view text, std::int16_t& value);
bool ParseReal(std::string_view text, Real& value);

// The upper-cased answer character: only a … z change.
char UpperCase(char c);
