// The key decoder: bytes fed at times of their own (each byte after a pause of 0 to 63 ms,
// from the byte before it), the keys taken as they come, then time left to pass.
#include "platform/keydecoder.h"

#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zd;
  KeyDecoder decoder;
  int64_t now = 0;
  size_t bytes = 0, keys = 0;
  for (size_t i = 0; i + 1 < size; i += 2) {
    now += data[i] % 64;
    const int wait = decoder.MsUntilResolve(now);
    ZD_FUZZ_CHECK(decoder.Pending() ? wait >= 0 && wait <= KeyDecoder::kEscDelayMs : wait == -1);
    if (data[i] & 0x80) decoder.Advance(now);
    decoder.Feed(data[i + 1], now);
    ++bytes;
    while (auto key = decoder.Pop()) {
      ++keys;
      if (key->IsClick()) ZD_FUZZ_CHECK(key->row >= 1 && key->col >= 1);
    }
  }
  decoder.Advance(now + KeyDecoder::kEscDelayMs + 1);
  while (decoder.Pop()) ++keys;
  // Time run out resolves whatever was pending; no byte gives more than a few keys.
  ZD_FUZZ_CHECK(!decoder.Pending());
  ZD_FUZZ_CHECK(decoder.MsUntilResolve(now) == -1);
  ZD_FUZZ_CHECK(keys <= 2 * bytes + 2);
  decoder.Reset();
  ZD_FUZZ_CHECK(!decoder.HasKey() && !decoder.Pending());
  return 0;
}
