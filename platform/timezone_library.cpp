#include "platform/timezone_library.h"

#include <dlfcn.h>

#include <stdexcept>

#ifndef ZODIORA_DATE_TZ_LIBRARY
#define ZODIORA_DATE_TZ_LIBRARY "libdate-tz.so.3"
#endif

namespace zd {

namespace {

// The library this program was built with, loaded at the first call. When it cannot be
// loaded, each forwarder throws with the loader's reason, as the library throws when the
// database cannot be read; the conversions report it as an unreadable database.
const ZoneLibrary& Library() {
  static const ZoneLibrary library = LoadZoneLibrary(ZODIORA_DATE_TZ_LIBRARY);
  if (!library.why.empty()) throw ZoneLibraryMissing(library.why);
  return library;
}

template <typename F>
bool Find(void* handle, const char* name, F& f, std::string& why) {
  f = reinterpret_cast<F>(dlsym(handle, name));
  if (!f && why.empty()) {
    const char* e = dlerror();
    why = e ? e : std::string(name) + " not found";
  }
  return f != nullptr;
}

}  // namespace

ZoneLibrary LoadZoneLibrary(const char* soname) {
  ZoneLibrary l;
  void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* e = dlerror();
    l.why = e ? e : std::string(soname) + ": cannot be loaded";
    return l;
  }
  // The functions by their linker names (the declarations of date/tz.h, mangled).
  const bool found =
      Find(handle, "_ZN4date8get_tzdbEv", l.getTzdb, l.why) &&
      Find(handle, "_ZN4date11locate_zoneESt17basic_string_viewIcSt11char_traitsIcEE",
           l.locateZone, l.why) &&
      Find(handle,
           "_ZNK4date9time_zone13get_info_implENSt6chrono10time_pointINS1_3_V212system_"
           "clockENS1_8durationIlSt5ratioILl1ELl1EEEEEE",
           l.sysInfo, l.why) &&
      Find(handle,
           "_ZNK4date9time_zone13get_info_implENSt6chrono10time_pointINS_7local_"
           "tENS1_8durationIlSt5ratioILl1ELl1EEEEEE",
           l.localInfo, l.why);
  if (!found) {
    dlclose(handle);
    const std::string why = l.why;
    l = {};
    l.why = why;
  }
  return l;
}

}  // namespace zd

// The forwarders, with the library's own names and declarations.
namespace date {

const tzdb& get_tzdb() {
  return zd::Library().getTzdb();
}

const time_zone* locate_zone(std::string_view tz_name) {
  return zd::Library().locateZone(tz_name);
}

sys_info time_zone::get_info_impl(sys_seconds tp) const {
  return zd::Library().sysInfo(this, tp);
}

local_info time_zone::get_info_impl(local_seconds tp) const {
  return zd::Library().localInfo(this, tp);
}

}  // namespace date
