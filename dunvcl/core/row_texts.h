// Texts of the result list's columns that do not depend on the platform.
#pragma once

#include "core/filters.h"

#include <cstdint>
#include <string>

namespace dunvcl {

// "DD.MM.YYYY, HH:MM:SS".
std::string FileTimeText(const CivilTime& time);
// One letter per attribute present, in the order archive, compressed, hidden, read-only,
// system, temporary.
std::string AttributeLetters(uint32_t attributes);
// Whole kilobytes and the unit.
std::string SizeText(uint64_t size);

}  // namespace dunvcl
