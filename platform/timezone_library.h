// The date library's time-zone part (libdate-tz) is loaded at the first time-zone
// conversion, not when the program starts, so that the modes without local times
// (--version, a --chart in UT) start without it. The conversions' calls of the library
// (date::get_tzdb, date::locate_zone, time_zone::get_info) reach it through forwarders of
// the same names (timezone_library.cpp), which look the library's functions up once.
#pragma once

#include <date/tz.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace zd {

// The library's functions the forwarders call. A member function is called as a function
// whose first parameter is the object (the Itanium C++ ABI of GCC and clang).
struct ZoneLibrary {
  const date::tzdb& (*getTzdb)() = nullptr;
  const date::time_zone* (*locateZone)(std::string_view) = nullptr;
  date::sys_info (*sysInfo)(const date::time_zone*, date::sys_seconds) = nullptr;
  date::local_info (*localInfo)(const date::time_zone*, date::local_seconds) = nullptr;
  std::string why;  // empty when loaded; else the loader's reason, naming the library
};

// What the forwarders throw when the library cannot be loaded: the loader's reason.
struct ZoneLibraryMissing : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Loads the library of that shared-object name and looks up its functions: `why` says
// which failed, when the library or one of its functions is missing.
ZoneLibrary LoadZoneLibrary(const char* soname);

}  // namespace zd
