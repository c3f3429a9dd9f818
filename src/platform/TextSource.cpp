#include "platform/TextSource.h"

namespace platform {
namespace {

TTextSource source = nullptr;  // constant-initialised: set before any text is asked for

}  // namespace

void SetTextSource(TTextSource s) { source = s; }

QString SourceText(const char* key) { return source ? source(key) : QString::fromLatin1(key); }

}  // namespace platform
