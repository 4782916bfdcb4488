#pragma once
// SQLite's memory for the server's stores. An in-memory store grows by pages of 4 KB that it keeps,
// allocated between the many small blocks that requests allocate and free: with the system's
// allocator alone, the freed small blocks left between the kept pages are memory the process holds
// and cannot give back, and that grows with the store. So the page cache's lines come from slabs of
// their own (reused, line for line, when the cache frees one); every other block SQLite asks for
// comes from the system's allocator as before. SQLite still counts every block
// (sqlite3_memory_used).

namespace gameserver {

// Hands SQLite these allocation methods, once per process, before its first connection; false
// (logged) when SQLite was set up already, which keeps the system's allocator.
bool UseSqliteMemory();

}  // namespace gameserver
