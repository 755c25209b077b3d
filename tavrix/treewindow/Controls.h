#pragma once
// The tree window's controls by number, and the texts the window shows or
// passes, each written once.

namespace tavrix {

inline constexpr int BUTTON1 = 1;  // "Definidos por Usuario"
inline constexpr int LIST1 = 2;    // the tree
inline constexpr int SHEET1 = 3;
inline constexpr int TAB1 = 4;
inline constexpr int LOC_EXACT = 5;  // "Exactamente"
inline constexpr int LOC_FIND = 6;   // the search entry
inline constexpr int LIST2 = 7;      // the flat drop-down list
inline constexpr int BUTTON7 = 8;    // "&Expandir Todo"
inline constexpr int BUTTON8 = 9;    // "Contraer Todo"
inline constexpr int BUTTON4 = 10;   // "Ocultar"

inline constexpr const char* kTreeProcedure = "TavRIX:TreeApp";
inline constexpr const char* kTreeTitle = "Administracion";

}  // namespace tavrix
