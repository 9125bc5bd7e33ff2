#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {
struct AppInfo;
class World;
}  // namespace engine

namespace cubeshot {

class DebugLogFile;

/// Copies every log message, from any thread, into "Debugger.txt" in the data folder, so that a
/// log can be collected from a device. With `keepOldVersion` the new run follows the earlier
/// runs' text:
///
///     <line break><earlier text>            (only when there was an earlier file)
///     <line break><product><company> <installer> <version>v
///     <build id> <engine version> <MM/dd/yyyy HH:mm:ss>
///     <line break><MM/dd/yyyy HH:mm:ss> <kind>      (one block per message)
///     <message>
///     <stack trace>
///
/// Set up once per process (the first instance, when created or started); the file is first
/// touched by the first message. Pausing or quitting the app stops it for the rest of the
/// process: resuming does not resubscribe. Writing is append-only, and the earlier file is read
/// without an entry that a kill cut short (see DebugLogFile); an I/O failure never reaches the
/// thread that logged, and is reported once, on the main thread, when the component stops with
/// text still unwritten.
class DebuggerComponent : public engine::ComponentOf<DebuggerComponent> {
public:
    /// The one DebuggerComponent in the loaded scenes, or null.
    static DebuggerComponent* Instance(engine::World& world);

    /// Stops the process-wide writer and forgets it, so that a new world in the same process
    /// starts a new run. For teardown and tests.
    static void ResetShared();
    /// The kind name a log level is written with ("Log", "Warning", "Error").
    static const char* KindName(engine::LogLevel level);
    /// The header lines (after the leading line break) for this build at `time`.
    static std::string Header(const engine::AppInfo& info, std::time_t time, const std::string& space);

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void Fields(engine::FieldVisitor& v) {
        v.Field("fileName", fileName);
        v.Field("space", space);
        v.Field("keepOldVersion", keepOldVersion);
    }

    std::string fileName = "Debugger.txt";
    std::string space = " ";
    bool state = false;
    std::string path;
    bool keepOldVersion = true;

private:
    void Init();
    void StopLogging();

    static std::mutex MutexHandleInit;
    /// The log file with its message lock; shared with the log listener.
    static std::shared_ptr<DebugLogFile> logFile;
    static std::string oldVersion;
    static bool init;
    static std::uint64_t listenerId;
};

}  // namespace cubeshot
