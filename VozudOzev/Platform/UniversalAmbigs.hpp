#pragma once

namespace VozudOzev::UniversalAmbigs {

// Tesseract loads a table of character pairs its older engine confuses ("universal ambigs")
// for every language it loads, inserting each pair into a sorted list one by one: about a
// twentieth of a second a language, nine tenths of loading vie+deu+eng, and as long as
// reading a small capture. Only the older engine reads that table; the LSTM engine, the only
// one used here, never does. This library defines the loader as doing nothing, in place of
// Tesseract's own (the dynamic linker takes the program's definition first).
//
// Whether Tesseract's calls reach this definition: false where the library binds them to
// its own (then the table loads as before, at the old cost, with the same readings).
bool inEffect();

}  // namespace VozudOzev::UniversalAmbigs
