#pragma once
// The preference store: int, float and string values by key in one SQLite file. Every write is
// committed when the call returns, so a crash right after it loses nothing. Main thread only.
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace plat {

class PrefStore {
public:
    // Opens or creates the store at `path` (":memory:" for one that lives with the process) and
    // creates its folder. A corrupt file is moved aside to "<path>.corrupt-<time>" with a warning
    // and a fresh store takes its place. Returns null, after logging an error, only when no store
    // can be opened there (SetCurrent(null) then falls back to an in-memory store).
    static std::unique_ptr<PrefStore> Open(const std::string& path);

    // The process-wide store; an in-memory one until a store is set.
    static PrefStore& Current();
    static void SetCurrent(std::unique_ptr<PrefStore> store);

    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Keys are any text, values are typed: reading a key stored as another type gives `def`.
    bool HasKey(std::string_view key) const;
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0) const;
    std::string GetString(std::string_view key, const std::string& def = "") const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Nothing to do: writes are already committed.
    void Save() {}

private:
    enum Statement { kHas, kGet, kPut, kDelete, kDeleteAll, kStatementCount };

    explicit PrefStore(sqlite3* db);
    bool Prepare();
    // Runs the lookup for `key`; true with the statement on the key's row.
    bool FindRow(std::string_view key, const char* action) const;
    void LogFailure(const char* action, std::string_view key) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmts_[kStatementCount] = {};
};

}  // namespace plat
