// Reading and preparing a full firmware image (OpenFile) beside a plain parse that decodes hex
// the same way, objcopy and srec_cat, all on the same generated file. A user's click pays the
// first call in a running program, so the headline is the first call in a fresh process, with its
// peak memory; each round starts one fresh process per contender, in turn, so a slow moment of
// the machine falls on all of them. Prints the medians over the rounds and the ratios.
//
//   bench_hexread [rounds]      default 15
//
// Goals: first call at most 1.5 times the plain parse's first call and at most half of an
// objcopy run; peak memory of the call at most twice the file's size.

#include "support/hexwriter.h"
#include "link/cintelhex.h"
#include "link/firmwareimage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t ImageBase = 0x08000000;
constexpr int WarmCalls = 10;

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs a program to its end; its whole wall time in ms, or -1 when it failed.
double spawnTimed(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto t0 = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    const double ms = msSince(t0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

bool onPath(const char* tool)
{
    const std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// kB of a "Vm..." line of /proc/self/status.
long statusKb(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0)
            return std::atol(line.c_str() + n + 1);
    return -1;
}

// Value of a hex digit, -1 for any other byte: the same table the reader decodes with.
constexpr std::array<int8_t, 256> makeHexTable()
{
    std::array<int8_t, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = int8_t(c >= '0' && c <= '9' ? c - '0'
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                             : -1);
    return t;
}
constexpr std::array<int8_t, 256> HexValue = makeHexTable();

// The floor: what anyone would write in a few minutes, decoding as the reader does. Checks each
// record as our reader does and places the data bytes into one vector from the first address on.
bool plainParse(const std::string& path, std::vector<uint8_t>& out)
{
    out.clear();
    std::ifstream in(path);
    std::string line;
    uint32_t base = 0, origin = 0;
    bool any = false, end = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const size_t pairs = (line.size() - 1) / 2;
        if (line[0] != ':' || line.size() < 11 || line.size() % 2 == 0 || pairs > 260)
            return false;
        uint8_t rec[260];
        uint8_t sum = 0;
        for (size_t i = 0; i < pairs; ++i) {
            const int hi = HexValue[uint8_t(line[1 + 2 * i])], lo = HexValue[uint8_t(line[2 + 2 * i])];
            if ((hi | lo) < 0)
                return false;
            rec[i] = uint8_t(hi << 4 | lo);
            sum = uint8_t(sum + rec[i]);
        }
        const size_t n = rec[0];
        if (sum != 0 || n + 5 != pairs)
            return false;
        const uint32_t offset = uint32_t(rec[1]) << 8 | rec[2];
        switch (rec[3]) {
        case 0: {
            const uint32_t address = base + offset;
            if (!any) {
                origin = address;
                any = true;
            }
            const size_t at = address - origin;
            if (at + n > out.size())
                out.resize(at + n, 0xFF);
            std::memcpy(out.data() + at, rec + 4, n);
            break;
        }
        case 1:
            end = true;
            break;
        case 4:
            base = (uint32_t(rec[4]) << 8 | rec[5]) << 16;
            break;
        default:
            break;
        }
    }
    return end;
}

QByteArray readFile(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One fresh process: the first call with its peak memory, then the median of warm calls.
// Writes "first-ms peak-kB warm-ms" to out.
int child(const std::string& what, const std::string& hexPath, const std::string& out)
{
    qInstallMessageHandler(quiet);
    cIntelHex hex; // made with the program's bootloader link, long before a click
    std::vector<uint8_t> plain;
    uint32_t checksum = 0;
    const QString name = QString::fromStdString(hexPath);
    const std::function<bool()> call = what == "reader"
                                           ? std::function<bool()>([&] { return FirmwareImage::OpenFile(hex, name, checksum); })
                                           : std::function<bool()>([&] { return plainParse(hexPath, plain); });

    // What the running program has long done before any click: log lines through Qt and a file
    // name encoded (the file dialog), so a library's one-time start is not counted as the call's.
    qDebug("bench_hexread-> child ready");
    (void)QFile::encodeName(name);

    // Peak of this process from here on; the difference is what the call itself needs.
    { std::ofstream("/proc/self/clear_refs") << "5"; }
    const long rssBefore = statusKb("VmRSS:");
    const auto t0 = Clock::now();
    if (!call())
        return 1;
    const double first = msSince(t0);
    const long peak = statusKb("VmHWM:") - rssBefore;

    std::vector<double> warm;
    for (int i = 0; i < WarmCalls; ++i) {
        const auto t = Clock::now();
        if (!call())
            return 1;
        warm.push_back(msSince(t));
    }
    FILE* f = std::fopen(out.c_str(), "w");
    if (!f)
        return 1;
    std::fprintf(f, "%.4f %ld %.4f\n", first, peak, median(warm));
    std::fclose(f);
    return 0;
}

struct ChildRun {
    double first = -1;
    double peakKb = -1;
    double warm = -1;
};

ChildRun runChild(const char* what, const std::string& hexPath, const std::string& out)
{
    ChildRun r;
    if (spawnTimed({"/proc/self/exe", "--child", what, hexPath, out}) < 0)
        return r;
    FILE* f = std::fopen(out.c_str(), "r");
    if (!f)
        return r;
    long peak = 0;
    if (std::fscanf(f, "%lf %ld %lf", &r.first, &peak, &r.warm) != 3)
        r.first = -1;
    r.peakKb = double(peak);
    std::fclose(f);
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--child") == 0)
        return child(argv[2], argv[3], argv[4]);

    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    qInstallMessageHandler(quiet);

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary directory\n");
        return 2;
    }
    const QByteArray image = hexwriter::firmware();
    const QString hexName = dir.filePath("image.hex");
    const QString binName = dir.filePath("image.bin");
    {
        QFile f(hexName);
        const QByteArray text = hexwriter::imageToHex(ImageBase, image);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(hexName));
            return 2;
        }
    }
    const qint64 fileSize = QFile(hexName).size();
    const std::string hexPath = hexName.toStdString(), binPath = binName.toStdString();
    const std::string result = dir.filePath("child.txt").toStdString();
    std::printf("image: %d bytes, HEX file: %lld bytes, %d rounds, one fresh process per contender and round\n",
                image.size(), static_cast<long long>(fileSize), rounds);

    // Every contender must give the image back before it is timed.
    {
        cIntelHex hex;
        if (!hex.OpenHexFile(hexName, FirmwareImage::PageSize)
            || QByteArray(reinterpret_cast<const char*>(hex.Segments().front().bytes.data()),
                          int(hex.Segments().front().bytes.size()))
                   != image) {
            std::fprintf(stderr, "the reader does not give the image back\n");
            return 2;
        }
        std::vector<uint8_t> plain;
        if (!plainParse(hexPath, plain) || QByteArray(reinterpret_cast<const char*>(plain.data()), int(plain.size())) != image) {
            std::fprintf(stderr, "the plain parse does not give the image back\n");
            return 2;
        }
    }
    const std::vector<std::string> objcopyArgs{"objcopy", "-I", "ihex", "-O", "binary", "--gap-fill", "0xFF", hexPath, binPath};
    // Shifted down to 0, srec_cat writes the same 0xE0000 bytes, not a file from address 0 up.
    const std::vector<std::string> srecArgs{"srec_cat", hexPath, "-Intel", "-offset", "-0x08000000", "-o", binPath, "-Binary"};
    const bool haveObjcopy = onPath("objcopy"), haveSrec = onPath("srec_cat");
    for (const auto* args : {&objcopyArgs, &srecArgs}) {
        if (!(args == &objcopyArgs ? haveObjcopy : haveSrec))
            continue;
        QFile::remove(binName);
        if (spawnTimed(*args) < 0 || readFile(binName) != image) {
            std::fprintf(stderr, "%s failed or gave another image\n", args->front().c_str());
            return 2;
        }
    }

    struct Series {
        std::vector<double> first, peak, warm;
    } ours, plain;
    std::vector<double> objcopy, srec;
    const auto take = [&](const char* what, Series& series) {
        const ChildRun c = runChild(what, hexPath, result);
        if (c.first < 0) {
            std::fprintf(stderr, "the %s child failed\n", what);
            return false;
        }
        series.first.push_back(c.first);
        series.peak.push_back(c.peakKb);
        series.warm.push_back(c.warm);
        return true;
    };
    for (int r = 0; r < rounds; ++r) {
        for (int k = 0; k < 4; ++k) {
            switch ((r + k) % 4) {
            case 0:
                if (!take("reader", ours))
                    return 2;
                break;
            case 1:
                if (!take("floor", plain))
                    return 2;
                break;
            case 2:
                if (haveObjcopy)
                    objcopy.push_back(spawnTimed(objcopyArgs));
                break;
            case 3:
                if (haveSrec)
                    srec.push_back(spawnTimed(srecArgs));
                break;
            }
        }
    }
    const auto spread = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return std::make_pair(v.front(), v.back());
    };
    const auto row = [&](const char* name, const std::vector<double>& v, const char* unit) {
        if (v.empty()) {
            std::printf("%-44s not run\n", name);
            return;
        }
        const auto s = spread(v);
        std::printf("%-44s %9.2f %s   (%.2f .. %.2f)\n", name, median(v), unit, s.first, s.second);
    };
    std::printf("median (lowest .. highest) over the rounds\n");
    row("OpenFile, first call in a fresh process", ours.first, "ms");
    row("plain parse, first call in a fresh process", plain.first, "ms");
    row("objcopy -I ihex -O binary, whole process", objcopy, "ms");
    row("srec_cat -Intel -offset -Binary, whole proc.", srec, "ms");
    row("OpenFile, peak memory of the first call", ours.peak, "KiB");
    row("plain parse, peak memory of the first call", plain.peak, "KiB");
    row("OpenFile, warm call (median of 10)", ours.warm, "ms");
    row("plain parse, warm call (median of 10)", plain.warm, "ms");

    const double first = median(ours.first), floor = median(plain.first);
    const double peakBytes = median(ours.peak) * 1024;
    std::printf("first call / plain parse's first call  %6.2f   (goal <= 1.50: %s)\n", first / floor,
                first <= 1.5 * floor ? "met" : "missed");
    std::printf("peak memory / file size                %6.2f   (goal <= 2.00: %s)\n", peakBytes / double(fileSize),
                peakBytes <= 2.0 * double(fileSize) ? "met" : "missed");
    if (!objcopy.empty())
        std::printf("first call / objcopy run               %6.2f   (goal <= 0.50: %s)\n", first / median(objcopy),
                    first <= median(objcopy) / 2 ? "met" : "missed");
    if (!srec.empty())
        std::printf("first call / srec_cat run              %6.2f\n", first / median(srec));
    std::printf("warm call / plain parse's warm call    %6.2f\n", median(ours.warm) / median(plain.warm));
    return 0;
}
