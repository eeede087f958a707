/*
 * Offers platform calls for user, friends, leaderboards, store page and microphone, simulated
 * locally. Most requests check the library at once and throw to the caller, then queue a
 * completion that Poll runs later. That completion checks initialisation and any configured
 * failure, does the work and hands the result to the callback. The leaderboard file is opened by
 * the first completion that needs it and kept while the data folder stays the same.
 */
#include "platform/services/PlatformServices.h"

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <exception>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/services/LeaderboardStore.h"

namespace plat {
namespace {

constexpr const char* kLibrary = "libkorvane_platform.so";

// Tries the account entry of the effective user, then USER, then a fixed name, so the result is
// never empty. getpwuid_r can return 0 with no entry found, hence the test on `found`; the name
// points into `buf` and is copied on return.
std::string OsUserName() {
    char buf[4096];
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_name && *found->pw_name)
        return found->pw_name;
    if (const char* u = std::getenv("USER"); u && *u) return u;
    return "player";
}

}  // namespace

PlatformServices::PlatformServices() = default;
PlatformServices::~PlatformServices() = default;

// The services belong to the current world, so another world has its own queue, settings and login
// state.
PlatformServices& PlatformServices::Get() { return World::Current().System<PlatformServices>(); }

void PlatformServices::Poll() {
    if (queue_.empty()) return;
    // Answers queued by these completions wait for the next frame.
    running_.swap(queue_);
    // Each completion has its own try block, so one that throws is logged and those after it still
    // run.
    for (auto& work : running_) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::Exception(std::string("Exception in platform callback: ") + e.what());
        } catch (...) {
            Log::Exception("Exception in platform callback");
        }
    }
    running_.clear();
}

// Callers run this before queueing anything, so a missing library reaches them as an exception and
// their callback is not called.
void PlatformServices::RequireLibrary(const char* call) const {
    if (libraryMissing_)
        throw ServicesLibraryMissing(std::string("Unable to load ") + kLibrary + " for " + call +
                                     ": cannot open shared object file");
}

void PlatformServices::Initialize(std::string_view appId) {
    RequireLibrary("Initialize");
    if (appId.empty()) throw ServicesError("Platform initialisation needs an application id");
    // A configured failure also undoes an earlier successful initialisation, whereas an empty id
    // throws above without touching the state.
    if (!initFailure_.empty()) {
        initialized_ = false;
        throw ServicesError("Platform initialisation failed: " + initFailure_);
    }
    appId_ = appId;
    initialized_ = true;
    Log::InfoFormat("Platform services initialised for application {0}", appId_);
}

// Looked up afresh on each call: a name set on this object wins, then the environment variable,
// then the system account.
std::string PlatformServices::userName() const {
    if (!userName_.empty()) return userName_;
    if (const char* env = std::getenv("KORVANE_USER"); env && *env) return env;
    return OsUserName();
}

void PlatformServices::SetFailure(ServiceRequest kind, int code, std::string message) {
    failing_[size_t(kind)] = true;
    failures_[size_t(kind)] = PlatformError{code, std::move(message)};
}

// The stored error stays behind; only the flag decides whether Refused uses it.
void PlatformServices::ClearFailure(ServiceRequest kind) { failing_[size_t(kind)] = false; }

// Not being initialised takes precedence over a configured failure. `error` is written only when
// the result is true.
bool PlatformServices::Refused(ServiceRequest kind, PlatformError& error) const {
    if (!initialized_) {
        error = PlatformError{kNotInitialized, "Platform services are not initialised"};
        return true;
    }
    if (!failing_[size_t(kind)]) return false;
    error = failures_[size_t(kind)];
    return true;
}

void PlatformServices::GetLoggedInUser(Callback<PlatformUser> done) {
    RequireLibrary("GetLoggedInUser");
    // The refusal check sits inside the completion, so the state when the answer is delivered
    // counts. A request made before Initialize can still succeed if initialisation happens before
    // the poll.
    Enqueue([this, done = std::move(done)] {
        ServiceResult<PlatformUser> r;
        r.isError = Refused(ServiceRequest::User, r.error);
        if (!r.isError) r.value.name = userName();
        if (done) done(r);
    });
}

void PlatformServices::GetLoggedInUserFriends(Callback<std::vector<PlatformUser>> done) {
    RequireLibrary("GetLoggedInUserFriends");
    Enqueue([this, done = std::move(done)] {
        ServiceResult<std::vector<PlatformUser>> r;
        r.isError = Refused(ServiceRequest::Friends, r.error);
        if (!r.isError) {
            for (const auto& f : friends_) r.value.push_back(PlatformUser{f});
        }
        if (done) done(r);
    });
}

// Returns the open store for the current data folder, or null with `failure` set. The pointer
// belongs to store_ and is valid only until a later call replaces it for another path, so
// completions fetch it each time instead of keeping it.
LeaderboardStore* PlatformServices::Store(std::string& failure) {
    const std::string path = Application::persistentDataPath() + "/leaderboards.db";
    if (store_ && storePath_ == path) return store_.get();
    // A failed open is tried again only after a while (or for another folder), and its reason
    // logged once, so boards that cannot open cost neither a retry nor a log line per use.
    const auto now = std::chrono::steady_clock::now();
    // Within the waiting time the remembered reason is returned, so callers still get a full error
    // without touching the disk. A steady clock keeps changes to the system time from stretching
    // or cutting the wait.
    if (!store_ && path == failedPath_ && now < retryAt_) {
        failure = failedReason_;
        return nullptr;
    }
    store_ = LeaderboardStore::Open(path, failure);
    // An empty path while nothing is open keeps the first test from matching after a failure.
    storePath_ = store_ ? path : "";
    if (store_) {
        failedPath_.clear();
        failedReason_.clear();
        return store_.get();
    }
    // Compared with the previous failure before that is overwritten: the same reason for the same
    // path stays quiet, and a new one is logged.
    if (path != failedPath_ || failure != failedReason_)
        Log::ErrorFormat("Could not open the leaderboards at {0}: {1}", path, failure);
    failedPath_ = path;
    failedReason_ = failure;
    retryAt_ = now + kStoreRetry;
    return nullptr;
}

void PlatformServices::WriteLeaderboardEntry(std::string leaderboard, long long score, std::string extraData,
                                             bool forceUpdate, Callback<bool> done) {
    RequireLibrary("WriteLeaderboardEntry");
    Enqueue([this, leaderboard = std::move(leaderboard), score, extraData = std::move(extraData), forceUpdate,
             done = std::move(done)] {
        ServiceResult<bool> r;
        r.isError = Refused(ServiceRequest::LeaderboardWrite, r.error);
        if (!r.isError) {
            std::string failure;
            LeaderboardStore* store = Store(failure);
            // r.value receives whether the entry changed. A score that does not beat the stored
            // one is therefore a success carrying false, and only a store that cannot open or a
            // database error sets isError.
            if (!store || !store->Write(leaderboard, userName(), score, extraData, forceUpdate, r.value, failure)) {
                r.isError = true;
                r.error = PlatformError{kStorageFailed, failure};
            }
        }
        if (done) done(r);
    });
}

void PlatformServices::GetLeaderboardEntries(std::string leaderboard, int limit, LeaderboardFilter filter,
                                             LeaderboardStart start, Callback<LeaderboardPage> done) {
    RequireLibrary("GetLeaderboardEntries");
    Enqueue([this, leaderboard = std::move(leaderboard), limit, filter, start, done = std::move(done)] {
        ServiceResult<LeaderboardPage> r;
        r.isError = Refused(ServiceRequest::LeaderboardRead, r.error);
        if (!r.isError) {
            std::string failure;
            LeaderboardStore* store = Store(failure);
            if (!store || !store->Read(leaderboard, limit, filter, start, userName(), friends_, r.value, failure)) {
                r.isError = true;
                r.error = PlatformError{kStorageFailed, failure};
                // Read may have filled in totalCount before failing, so the page is reset and an
                // error carries no data.
                r.value = LeaderboardPage{};
            }
        }
        if (done) done(r);
    });
}

void PlatformServices::LaunchStorePage(std::string_view storeAppId) {
    RequireLibrary("LaunchStorePage");
    storeLaunches_.emplace_back(storeAppId);
    Log::InfoFormat("Opening the store page of application {0}", storeAppId);
}

// Needs neither the library nor initialisation. A permission once granted stays granted here even
// if grantWhenAsked_ is later turned off, and the answer still arrives through the queue.
void PlatformServices::RequestMicrophonePermission(std::function<void(bool granted)> done) {
    Enqueue([this, done = std::move(done)] {
        micPermission_ = micPermission_ || grantWhenAsked_;
        if (done) done(micPermission_);
    });
}

std::unique_ptr<Microphone> PlatformServices::CreateMicrophone() {
    RequireLibrary("CreateMicrophone");
    // Without a device factory the synthetic microphone is used, so null can come back only from a
    // factory, which gives its reason in `why`.
    if (!micDevice_) return std::make_unique<Microphone>(micSource_);
    std::string why;
    std::unique_ptr<Microphone> mic = micDevice_(why);
    if (!mic) Log::Info("No microphone: " + why);
    return mic;
}

}  // namespace plat
