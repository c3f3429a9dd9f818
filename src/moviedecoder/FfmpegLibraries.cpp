#include "moviedecoder/FfmpegLibraries.h"

#include <dlfcn.h>

extern "C" {
#include <libavutil/version.h>
}

#include "lang/ProgramTexts.h"

namespace movie {
namespace {

#define VT_TEXT(x) #x
#define VT_SONAME(lib, major) "lib" lib ".so." VT_TEXT(major)

// By the sonames of the headers compiled against, so a library of another major version, whose
// structures differ, is never taken. Kept loaded for the life of the program.
const char* const kLibraries[] = {VT_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR),
                                  VT_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR),
                                  VT_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
                                  VT_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR)};

bool Resolve(TFfmpeg& f, void* const (&handles)[4], QString* error) {
  auto find = [&](const char* name) -> void* {
    for (void* h : handles)
      if (void* p = dlsym(h, name)) return p;
    if (error) *error = lang::TextInForce("MovieLibrariesLack").arg(QLatin1String(name));
    return nullptr;
  };
#define VT_FFMPEG_RESOLVE(name) \
  if (!(f.name = reinterpret_cast<decltype(f.name)>(find(#name)))) return false;
  VT_FFMPEG_FUNCTIONS(VT_FFMPEG_RESOLVE)
#undef VT_FFMPEG_RESOLVE
  return true;
}

}  // namespace

const TFfmpeg* LoadFfmpeg(QString* error) {
  static TFfmpeg functions;
  static bool loaded = false;
  if (loaded) return &functions;
  void* handles[4] = {};
  for (int i = 0; i < 4; ++i) {
    // Lazily bound: the libraries and what they pull in hold tens of thousands of calls between
    // them, of which a clip's decode uses a few hundred; binding them all at the open cost more
    // than the rest of the load. The functions this program calls are looked up below.
    handles[i] = dlopen(kLibraries[i], RTLD_LAZY | RTLD_LOCAL);
    if (!handles[i]) {
      if (error) *error = lang::TextInForce("MovieLibraryNotLoaded").arg(kLibraries[i], QString::fromLocal8Bit(dlerror()));
      return nullptr;
    }
  }
  TFfmpeg found;
  if (!Resolve(found, handles, error)) return nullptr;
  functions = found;
  loaded = true;
  return &functions;
}

}  // namespace movie
