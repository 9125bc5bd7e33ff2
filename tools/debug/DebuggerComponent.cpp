#include "tools/debug/DebuggerComponent.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/World.h"
#include "engine/platform/AppEnvironment.h"
#include "engine/platform/FileIo.h"
#include "tools/debug/DebugLogFile.h"

namespace cubeshot {

std::mutex DebuggerComponent::MutexHandleInit;
std::shared_ptr<DebugLogFile> DebuggerComponent::logFile;
std::string DebuggerComponent::oldVersion;
bool DebuggerComponent::init = false;
std::uint64_t DebuggerComponent::listenerId = 0;

DebuggerComponent* DebuggerComponent::Instance(engine::World& world) {
    return world.FindObjectOfType<DebuggerComponent>();
}

const char* DebuggerComponent::KindName(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Error:
            return "Error";
        case engine::LogLevel::Warning:
            return "Warning";
        case engine::LogLevel::Info:
            return "Log";
    }
    return "Log";
}

std::string DebuggerComponent::Header(const engine::AppInfo& info, std::time_t time,
                                      const std::string& space) {
    return "\n" + info.productName + info.companyName + space + info.installerName + space + info.version +
           "v\n" + info.buildId + space + info.engineVersion + space + DebugLogFile::FormatTime(time) + "\n";
}

void DebuggerComponent::Awake() {
    Init();
}

void DebuggerComponent::Start() {
    Init();
    state = true;
}

void DebuggerComponent::OnApplicationPause(bool paused) {
    if (paused && state) StopLogging();
}

void DebuggerComponent::OnApplicationQuit() {
    StopLogging();
}

void DebuggerComponent::Init() {
    std::lock_guard initLock(MutexHandleInit);
    if (init) return;
    init = true;

    const auto* environment = GetWorld().GetSystem<engine::AppEnvironment>();
    if (environment == nullptr) {
        engine::Log::Warning("DebuggerComponent: no data folder, the log file is off", this);
        return;
    }
    auto filePath = environment->GetDataFolder().PathOf(fileName);
    if (!filePath) {
        engine::Log::Warning("DebuggerComponent: " + filePath.Error(), this);
        return;
    }
    path = filePath.Value().string();
    logFile = std::make_shared<DebugLogFile>(filePath.Value());

    oldVersion.clear();
    if (keepOldVersion) {
        // No file yet, or one that cannot be read: the new file starts with the header. An
        // earlier file that is there but unreadable (no access, too large) is set aside first,
        // so that the new run's first message does not overwrite what it holds. An entry that a
        // kill cut short is dropped here.
        if (auto old = DebugLogFile::ReadEarlier(filePath.Value())) {
            oldVersion = std::move(old.Value());
        } else if (std::error_code error;
                   std::filesystem::exists(std::filesystem::symlink_status(filePath.Value(), error))) {
            if (auto moved = engine::MoveAside(filePath.Value()))
                engine::Log::Warning("DebuggerComponent: the earlier log could not be read (" + old.Error() +
                                         "); kept as '" + moved.Value().filename().string() + "'",
                                     this);
        }
    }
    std::string startText;
    if (!oldVersion.empty()) startText = "\n" + oldVersion;
    startText += Header(environment->Info(), std::time(nullptr), space);
    logFile->Begin(std::move(startText));

    // Runs on whichever thread logs: only formats and hands the entry to the file, which takes
    // the message lock. Nothing in here may log or let an error out.
    listenerId =
        engine::Log::AddListener([file = logFile, separator = space](const engine::LogEntry& entry) noexcept {
            try {
                file->Append(DebugLogFile::Entry(std::time(nullptr), KindName(entry.level), entry.message, {},
                                                 separator));
            } catch (...) {
                // Formatting ran out of memory: this entry is lost, the file stays whole.
            }
        });
}

void DebuggerComponent::StopLogging() {
    std::shared_ptr<DebugLogFile> file;
    {
        std::lock_guard initLock(MutexHandleInit);
        if (listenerId != 0) engine::Log::RemoveListener(listenerId);
        listenerId = 0;
        file = logFile;
    }
    if (!file || file->stopped()) return;
    file->Stop();
    // Without a message the start text is pending by design: the file stays as it was.
    if (const std::string error = file->lastError(); !error.empty())
        engine::Log::Warning("DebuggerComponent: " + std::to_string(file->pendingBytes()) +
                                 " bytes of the log could not be written: " + error,
                             this);
}

void DebuggerComponent::ResetShared() {
    std::lock_guard initLock(MutexHandleInit);
    if (listenerId != 0) engine::Log::RemoveListener(listenerId);
    listenerId = 0;
    if (logFile) logFile->Stop();
    logFile.reset();
    oldVersion.clear();
    init = false;
}

}  // namespace cubeshot
