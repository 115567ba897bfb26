#pragma once
// Parent side of the start-up and idle benchmarks: start a program as a child process, read the
// lines it reports, read its CPU time and memory from /proc, and an Xvfb server of our own.

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace benchchild {

inline long long monotonicNs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Child {
    pid_t pid = -1;
    int out = -1;            // the child's stdout
    long long startNs = 0;   // CLOCK_MONOTONIC just before fork
    std::string pending;     // read but not yet a whole line
    std::string errorFile;   // the child's stderr goes here
    int status = -1;         // from waitpid, once it has ended
};

// Starts program with args; env entries "NAME=value" are set, "NAME=" unset. The child runs in
// dir, its stderr in dir/stderr.txt.
inline Child start(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& env, const std::string& dir)
{
    Child child;
    child.errorFile = dir + "/stderr.txt";
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    std::vector<std::string> argStrings{program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());

    child.startNs = monotonicNs();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(2);
    }
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        const int err = open(child.errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0)
            dup2(err, STDERR_FILENO);
        if (chdir(dir.c_str()) != 0)
            _exit(126);
        for (const std::string& e : env) {
            const size_t eq = e.find('=');
            const std::string name = e.substr(0, eq);
            if (eq + 1 == e.size())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), e.c_str() + eq + 1, 1);
        }
        std::vector<char*> argv;
        for (std::string& a : argStrings)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    child.pid = pid;
    child.out = pipeFds[0];
    return child;
}

// The next whole line of the child's stdout, without its newline; false at end of output or
// after timeoutMs.
inline bool readLine(Child& child, std::string& line, int timeoutMs)
{
    const long long deadline = monotonicNs() + timeoutMs * 1000000LL;
    for (;;) {
        const size_t nl = child.pending.find('\n');
        if (nl != std::string::npos) {
            line = child.pending.substr(0, nl);
            child.pending.erase(0, nl + 1);
            return true;
        }
        const long long left = (deadline - monotonicNs()) / 1000000LL;
        if (left <= 0 || child.out < 0)
            return false;
        pollfd p{child.out, POLLIN, 0};
        const int r = poll(&p, 1, int(left));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        char buffer[4096];
        const ssize_t n = read(child.out, buffer, sizeof buffer);
        if (n <= 0) {
            close(child.out);
            child.out = -1;
            return false;
        }
        child.pending.append(buffer, size_t(n));
    }
}

// Waits for the child to end by itself for up to timeoutMs, then ends it.
inline void finish(Child& child, int timeoutMs)
{
    if (child.pid <= 0)
        return;
    const long long deadline = monotonicNs() + timeoutMs * 1000000LL;
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(child.pid, &status, WNOHANG)) == 0) {
        if (monotonicNs() > deadline) {
            kill(child.pid, SIGTERM);
            const long long hard = monotonicNs() + 2000000000LL;
            while ((ended = waitpid(child.pid, &status, WNOHANG)) == 0) {
                if (monotonicNs() > hard) {
                    kill(child.pid, SIGKILL);
                    ended = waitpid(child.pid, &status, 0);
                    break;
                }
                usleep(10000);
            }
            break;
        }
        usleep(5000);
    }
    if (ended == child.pid)
        child.status = status;
    child.pid = -1;
    if (child.out >= 0)
        close(child.out);
    child.out = -1;
}

// Whether the child is still running; if not, it is reaped and its status kept.
inline bool alive(Child& child)
{
    if (child.pid <= 0)
        return false;
    int status = 0;
    if (waitpid(child.pid, &status, WNOHANG) == 0)
        return true;
    child.status = status;
    child.pid = -1;
    return false;
}

// How the child ended, and the last lines of its stderr, to show why a run failed.
inline std::string endOf(const Child& child)
{
    std::string text;
    if (child.status >= 0 && WIFSIGNALED(child.status))
        text = "    ended by signal " + std::to_string(WTERMSIG(child.status)) + "\n";
    else if (child.status >= 0 && WIFEXITED(child.status))
        text = "    exited with " + std::to_string(WEXITSTATUS(child.status)) + "\n";
    std::ifstream in(child.errorFile);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    for (size_t i = lines.size() > 10 ? lines.size() - 10 : 0; i < lines.size(); ++i)
        text += "    " + lines[i] + "\n";
    return text;
}

// utime + stime of every thread of the process, in seconds, or -1.
inline double cpuSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    // Fields after the command name: state is field 3, utime 14, stime 15.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15)
            stime = std::stoull(field);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// A field of /proc/<pid>/status in kB, or -1.
inline long statusKb(pid_t pid, const std::string& key)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string l; std::getline(in, l);)
        if (l.compare(0, key.size() + 1, key + ":") == 0)
            return std::strtol(l.c_str() + key.size() + 1, nullptr, 10);
    return -1;
}

// A scratch directory for the children: their working directory (the program writes its log
// there), their XDG config and data homes and a copy of their executable, so no run touches the
// user's own settings or the build tree.
class ScratchDir {
public:
    ScratchDir()
    {
        char pattern[] = "/tmp/k7-window-bench.XXXXXX";
        if (!mkdtemp(pattern)) {
            std::perror("mkdtemp");
            std::exit(2);
        }
        path_ = pattern;
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // A subdirectory per program, kept over its runs as a user's would be.
    std::string dirFor(const std::string& name) const
    {
        const std::string dir = path_ + "/" + name;
        std::filesystem::create_directories(dir + "/config");
        std::filesystem::create_directories(dir + "/data");
        return dir;
    }
    // A copy of the program in dir: the program keeps its settings file beside its executable,
    // so each child gets its own and the build tree stays as it was.
    static std::string install(const std::string& program, const std::string& dir)
    {
        const std::string copy = dir + "/" + std::filesystem::path(program).filename().string();
        std::filesystem::copy_file(program, copy, std::filesystem::copy_options::overwrite_existing);
        return copy;
    }
    static std::vector<std::string> envFor(const std::string& dir)
    {
        return {"XDG_CONFIG_HOME=" + dir + "/config", "XDG_DATA_HOME=" + dir + "/data"};
    }

private:
    std::string path_;
};

// An Xvfb server of our own on a free display, ended with the object.
class Xvfb {
public:
    Xvfb(const std::string& dir, const std::string& screen = "1920x1080x24")
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            if (chdir(dir.c_str()) != 0)
                _exit(126);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            return;
        }
        pid_ = pid;
        Child reader;
        reader.out = fds[0];
        std::string line;
        if (readLine(reader, line, 10000) && !line.empty())
            display_ = ":" + line;
        if (reader.out >= 0)
            close(reader.out);
    }
    ~Xvfb()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // Empty if the server did not start.
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

} // namespace benchchild
