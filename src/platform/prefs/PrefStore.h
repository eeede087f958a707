#pragma once
// The preference store: int, float and string values by key in one SQLite file. Every write is
// committed when the call returns, so a crash right after it loses nothing; writes between
// Begin and Commit land together or not at all. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace plat {

class PrefStore {
public:
    // Opens or creates the store at `path` (":memory:" for one that lives with the process) and
    // creates its folder. A damaged file, or one laid out as something else (another table
    // shape, views or triggers), is moved aside to "<path>.corrupt-<time>" with a warning and a
    // fresh store takes its place. A sound file this process may only read is loaded as it is
    // and kept in memory: its values hold, nothing is saved (see notSavedReason). Returns null,
    // after logging an error and filling `failure`, only when no store can be opened there.
    static std::unique_ptr<PrefStore> Open(const std::string& path, std::string* failure = nullptr);
    // Open, or when that fails an in-memory store whose notSavedReason names the path and why.
    static std::unique_ptr<PrefStore> OpenOrKeepInMemory(const std::string& path);

    // The current world's store; an in-memory one until a store is set.
    static PrefStore& Current();
    static void SetCurrent(std::unique_ptr<PrefStore> store);

    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Empty when writes reach the file; else why they last only for this run.
    const std::string& notSavedReason() const { return notSaved_; }

    // Keys are any text, values are typed: reading a key stored as another type gives `def`, and
    // so does GetInt for a stored integer that does not fit an int (with a warning).
    bool HasKey(std::string_view key) const;
    int GetInt(std::string_view key, int def = 0) const;
    std::int64_t GetInt64(std::string_view key, std::int64_t def = 0) const;
    float GetFloat(std::string_view key, float def = 0) const;
    std::string GetString(std::string_view key, const std::string& def = "") const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Nothing to do: writes are already committed.
    void Save() {}

    // Groups writes into one commit; nested pairs join the outer one. Commit of the outermost
    // pair makes them all durable at once; a process killed before it keeps none of them.
    void Begin();
    void Commit();

    // Begin on construction, Commit on destruction.
    class Transaction {
    public:
        explicit Transaction(PrefStore& store) : store_(store) { store_.Begin(); }
        ~Transaction() { store_.Commit(); }
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        PrefStore& store_;
    };

private:
    enum Statement { kHas, kGet, kPut, kDelete, kDeleteAll, kStatementCount };

    explicit PrefStore(sqlite3* db);
    bool Prepare();
    // Runs the lookup for `key`; true with the statement on the key's row.
    bool FindRow(std::string_view key, const char* action) const;
    void LogFailure(const char* action, std::string_view key) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmts_[kStatementCount] = {};
    int depth_ = 0;
    std::string notSaved_;
};

}  // namespace plat
