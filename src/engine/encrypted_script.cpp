#include "engine/encrypted_script.h"

#include <string_view>

#include "engine/engine_files.h"
#include "engine/engine_text.h"
#include "engine/error_line.h"
#include "engine/lua_internals.h"
#include "engine/sandbox.h"
#include "base/script_engine_interface.h"
#include "engine/trace_channel.h"
#include "lauxlib.h"
#include "lua.h"

namespace {
int AppendChunk(lua_State*, const void* bytes, size_t size, void* target) {
  static_cast<std::string*>(target)->append(static_cast<const char*>(bytes), size);
  return 0;
}

// The editor's own thread may be the caller, and the viewer needs it to take
// the record: the record is left for the viewer without waiting.
void TraceCompileError(const std::wstring& source, std::string_view message, std::string_view chunkId) {
  TraceChannel channel;
  if (!channel.Open(nullptr)) return;
  int line = 1;
  if (auto position = SplitChunkPosition(message, chunkId)) {
    line = position->line;
    message = position->message;
  }
  channel.Write(kTraceText, FormatErrorLine(source, line, WideFromAnsi(message)), TraceChannel::Wait::kNo);
}

struct LuaStateOwner {
  lua_State* L = luaL_newstate();
  ~LuaStateOwner() {
    if (L) lua_close(L);
  }
};
}  // namespace

int EncryptScript(const std::wstring& source, const std::wstring& destination) {
  FileReadResult file = ReadWholeFile(source);
  if (file.error == FileReadError::kOpen) return kEncryptOpenFailed;
  if (file.error != FileReadError::kNone) return kEncryptReadFailed;
  std::string_view text = file.bytes;
  if (text.starts_with(kEncryptedMark)) return kEncryptAlreadyEncrypted;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

  size_t slash = source.find_last_of(L"\\/");
  std::string chunkName = "=";
  chunkName += AnsiFromWide(slash == std::wstring::npos ? source : source.substr(slash + 1));
  std::string encrypted(kEncryptedMark);
  try {
    LuaStateOwner state;
    if (!state.L) return kEncryptReadFailed;
    if (LoadSourceText(state.L, text, chunkName.c_str()) != 0) {
      const char* message = lua_tostring(state.L, -1);
      TraceCompileError(source, message ? message : "", ChunkId(chunkName.c_str()));
      return kEncryptReadFailed;
    }
    if (lua_dump(state.L, &AppendChunk, &encrypted) != 0) return kEncryptReadFailed;
  } catch (...) {
    return kEncryptReadFailed;
  }
  return ReplaceFileWith(destination, encrypted) ? kEncryptOk : kEncryptWriteFailed;
}
