/*
 * Starts a program in its own session with null streams: the argument list, file actions and
 * session flag are prepared first, a single posix_spawn applies them in the child, and a
 * background thread then collects the exit status.
 */
#include "platform/detached_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace tavirelo::platform {

DetachedStart startDetachedProcess(const std::string& program, const std::vector<std::string>& arguments,
                                   const std::string& workingFolder) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    // posix_spawn reads the list up to this null pointer: {"a"} becomes {program, "a", nullptr}.
    // The pointers borrow from program and arguments, which outlive the call.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
    // Descriptors this program opened without close-on-exec (its own or a library's) stay here.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    pid_t child = 0;
    // The error number comes back as the result, not in errno. No search of PATH takes place, so
    // program has to be a path.
    const int error = posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return {false, static_cast<unsigned long>(error)};
    // Reaped in the background while this program still runs, so it leaves no zombie.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return {true, 0};
}

}  // namespace tavirelo::platform
