#pragma once
// The headset maker's platform services, run locally: initialisation with an application id,
// the logged-in user and friends, leaderboards (SQLite in the data folder), the store page and
// the microphone. Requests answer later, on the main thread: each completion runs when the next
// frame starts, with an error or a value. Tests and scripts choose the user, the friends, and
// which requests fail; "missing library" mode makes every call raise, as a headset build without
// the platform library would.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/WorldSystem.h"
#include "platform/services/LeaderboardEntry.h"
#include "platform/services/Microphone.h"
#include "platform/services/MicrophoneSource.h"
#include "platform/services/PlatformUser.h"
#include "platform/services/ServiceResult.h"

namespace plat {

class LeaderboardStore;

enum class ServiceRequest { User, Friends, LeaderboardWrite, LeaderboardRead, kCount };

class PlatformServices : public WorldSystem {
public:
    template <class T>
    using Callback = std::function<void(const ServiceResult<T>&)>;

    // Error code of requests made before a successful Initialize.
    static constexpr int kNotInitialized = 1;
    // Error code of a leaderboard the database could not serve.
    static constexpr int kStorageFailed = 2;

    PlatformServices();
    ~PlatformServices() override;
    static PlatformServices& Get();

    int Order() const override { return -90; }
    void Poll() override;

    // Raises ServicesLibraryMissing in missing-library mode, ServicesError for an empty id or a
    // scripted failure.
    void Initialize(std::string_view appId);
    bool isInitialized() const { return initialized_; }
    const std::string& appId() const { return appId_; }

    void GetLoggedInUser(Callback<PlatformUser> done);
    void GetLoggedInUserFriends(Callback<std::vector<PlatformUser>> done);
    // Answers whether the stored entry changed: a user's entry keeps the best score unless
    // `forceUpdate` is set.
    void WriteLeaderboardEntry(std::string leaderboard, long long score, std::string extraData, bool forceUpdate,
                               Callback<bool> done);
    void GetLeaderboardEntries(std::string leaderboard, int limit, LeaderboardFilter filter, LeaderboardStart start,
                               Callback<LeaderboardPage> done);
    // Opens the store page of an application (logged; nothing to open headless).
    void LaunchStorePage(std::string_view storeAppId);
    // The device's microphone when a device build plugged one in, else the synthetic one;
    // nullptr (with the reason logged) when the device has none.
    std::unique_ptr<Microphone> CreateMicrophone();
    using MicrophoneDevice = std::function<std::unique_ptr<Microphone>(std::string& why)>;
    void SetMicrophoneDevice(MicrophoneDevice device) { micDevice_ = std::move(device); }
    // The system's leave to record (a phone asks the user; the desktop has none to ask and grants
    // it). A request answers when the next frame starts, with the user's choice.
    bool hasMicrophonePermission() const { return micPermission_; }
    void RequestMicrophonePermission(std::function<void(bool granted)> done);
    // Scripting: whether it is granted now and what the user answers when asked.
    void SetMicrophonePermission(bool granted, bool grantWhenAsked) {
        micPermission_ = granted;
        grantWhenAsked_ = grantWhenAsked;
    }

    // The user's name: the one set here, else $KORVANE_USER, else the OS account's name.
    std::string userName() const;

    // Scripting.
    void SimulateMissingLibrary(bool missing) { libraryMissing_ = missing; }
    void SetInitializeFailure(std::string message) { initFailure_ = std::move(message); }
    void SetUserName(std::string name) { userName_ = std::move(name); }
    void SetFriends(std::vector<std::string> names) { friends_ = std::move(names); }
    // Every request of that kind fails with this error until cleared.
    void SetFailure(ServiceRequest kind, int code, std::string message);
    void ClearFailure(ServiceRequest kind);
    void SetMicrophoneSource(MicrophoneSource source) { micSource_ = source; }

    const std::vector<std::string>& storeLaunches() const { return storeLaunches_; }
    size_t pendingAnswers() const { return queue_.size(); }

private:
    void RequireLibrary(const char* call) const;
    // Queues the request; it runs, and answers, when the next frame starts.
    void Enqueue(std::function<void()> work) { queue_.push_back(std::move(work)); }
    // The scripted or not-initialised error for a request, if any.
    bool Refused(ServiceRequest kind, PlatformError& error) const;
    LeaderboardStore* Store(std::string& failure);

    bool libraryMissing_ = false;
    bool initialized_ = false;
    std::string appId_;
    std::string initFailure_;
    std::string userName_;
    std::vector<std::string> friends_;
    bool failing_[size_t(ServiceRequest::kCount)] = {};
    PlatformError failures_[size_t(ServiceRequest::kCount)];
    MicrophoneSource micSource_;
    MicrophoneDevice micDevice_;
    bool micPermission_ = true, grantWhenAsked_ = true;
    std::vector<std::string> storeLaunches_;
    std::vector<std::function<void()>> queue_, running_;
    std::unique_ptr<LeaderboardStore> store_;
    std::string storePath_;
    // The last failed open: its folder, its reason, and when it may be tried again.
    static constexpr std::chrono::seconds kStoreRetry{10};
    std::string failedPath_, failedReason_;
    std::chrono::steady_clock::time_point retryAt_{};
};

}  // namespace plat
