#pragma once
// The modules an entry of the tree belongs to, as QPRC.MODULO holds them. The
// launcher chooses how to start an entry by these names.

namespace tavrix {

inline constexpr const char* kModuleAdministracion = "Administracion";
inline constexpr const char* kModulePoliticas = "Politicas";
inline constexpr const char* kModuleAyuda = "Ayuda";

}  // namespace tavrix
