// Reading and preparing a full firmware image against objcopy, srec_cat and a plain parse of
// the same file. Prints the median time of each and the ratios; the goal is OpenFile at most
// half of objcopy and at most twice the plain parse.

#include "support/hexwriter.h"
#include "link/cintelhex.h"
#include "link/firmwareimage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// Median wall time in milliseconds; false as soon as one run fails.
bool timeRuns(int runs, const std::function<bool()>& run, double& median)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        if (!run())
            return false;
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    median = ms[ms.size() / 2];
    return true;
}

bool spawn(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool onPath(const char* tool)
{
    const std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = char(c | 0x20);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The floor: what anyone would write in a few minutes. Checks each record as our reader does
// and places the data bytes into one vector from the first address on.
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
        if (line.empty() || line[0] != ':')
            continue;
        const size_t pairs = (line.size() - 1) / 2;
        if (line.size() < 11 || line.size() % 2 == 0 || pairs > 260)
            return false;
        uint8_t rec[260];
        uint8_t sum = 0;
        for (size_t i = 0; i < pairs; ++i) {
            const int hi = hexValue(line[1 + 2 * i]), lo = hexValue(line[2 + 2 * i]);
            if (hi < 0 || lo < 0)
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

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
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
        const QByteArray text = hexwriter::imageToHex(0x08000000, image);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(hexName));
            return 2;
        }
    }
    const std::string hexPath = hexName.toStdString(), binPath = binName.toStdString();
    std::printf("image: %d bytes, HEX file: %lld bytes, median of %d runs\n", image.size(),
                static_cast<long long>(QFile(hexName).size()), runs);

    // Each contender must read the file right before it is timed.
    cIntelHex hex;
    uint32_t checksum = 0;
    if (!hex.OpenHexFile(hexName, FirmwareImage::PageSize)
        || QByteArray(reinterpret_cast<const char*>(hex.Segments().front().bytes.data()),
                      int(hex.Segments().front().bytes.size())) != image) {
        std::fprintf(stderr, "the reader does not give the image back\n");
        return 2;
    }
    std::vector<uint8_t> plain;
    if (!plainParse(hexPath, plain) || QByteArray(reinterpret_cast<const char*>(plain.data()), int(plain.size())) != image) {
        std::fprintf(stderr, "the plain parse does not give the image back\n");
        return 2;
    }

    double ours = 0, floor = 0, objcopy = -1, srec = -1;
    if (!timeRuns(runs, [&] { return FirmwareImage::OpenFile(hex, hexName, checksum); }, ours)) {
        std::fprintf(stderr, "OpenFile failed\n");
        return 2;
    }
    timeRuns(runs, [&] { return plainParse(hexPath, plain); }, floor);

    if (onPath("objcopy")) {
        const bool ok = timeRuns(runs, [&] { return spawn({"objcopy", "-I", "ihex", "-O", "binary", hexPath, binPath}); }, objcopy);
        if (!ok || readFile(binName) != image)
            objcopy = -1, std::fprintf(stderr, "objcopy failed or gave another image\n");
    }
    QFile::remove(binName);
    if (onPath("srec_cat")) {
        const bool ok = timeRuns(runs, [&] { return spawn({"srec_cat", hexPath, "-Intel", "-o", binPath, "-Binary"}); }, srec);
        // srec_cat writes from address 0 up (a sparse file); the image lies at 0x08000000.
        QFile f(binName);
        QByteArray out;
        if (f.open(QIODevice::ReadOnly) && f.seek(0x08000000))
            out = f.readAll();
        if (!ok || out != image)
            srec = -1, std::fprintf(stderr, "srec_cat failed or gave another image\n");
    }

    std::printf("OpenFile (read + prepare)   %8.2f ms\n", ours);
    std::printf("plain line-by-line parse    %8.2f ms\n", floor);
    if (objcopy >= 0)
        std::printf("objcopy -I ihex -O binary   %8.2f ms\n", objcopy);
    else
        std::printf("objcopy                     not run\n");
    if (srec >= 0)
        std::printf("srec_cat -Intel -Binary     %8.2f ms\n", srec);
    else
        std::printf("srec_cat                    not run\n");

    if (objcopy > 0)
        std::printf("OpenFile / objcopy          %8.2f   (goal <= 0.50: %s)\n", ours / objcopy,
                    ours <= objcopy / 2 ? "met" : "missed");
    if (srec > 0)
        std::printf("OpenFile / srec_cat         %8.2f\n", ours / srec);
    std::printf("OpenFile / plain parse      %8.2f   (goal <= 2.00: %s)\n", ours / floor,
                ours <= 2 * floor ? "met" : "missed");
    return 0;
}
