// Arbitrary bytes as a settings backup file: through the restore's checks as they come, and with
// magic, structure version and CRC set right so the later checks are reached. A broken promise
// aborts, so libFuzzer reports it.

#include "mainwindow/settingsbackupfile.h"
#include "protocol/crc8.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool promise)
{
    if (!promise)
        std::abort();
}

void run(const QByteArray& bytes)
{
    const SettingsBackupFile file = SettingsBackupFile::Decode(bytes);
    const auto* in = reinterpret_cast<const uint8_t*>(bytes.constData());
    if (bytes.size() < SettingsBackupFile::RestoreSize) {
        check(file.check == SettingsBackupFile::TooShort);
        return;
    }
    check(file.check != SettingsBackupFile::TooShort);
    check((file.check == SettingsBackupFile::NoMagic) == (in[0] != 0x55));
    if (file.check != SettingsBackupFile::Valid && file.check != SettingsBackupFile::CrcFault)
        return;
    check(in[1] <= 18 && in[2] == 7);
    check(std::memcmp(file.param.data(), in + 3, K7paramSize) == 0);
    check(file.computedCrc == CalcCrc8(in + 3, 359));
    check((file.check == SettingsBackupFile::Valid) == (file.computedCrc == in[362]));
    if (file.check == SettingsBackupFile::Valid) {
        // What was restored saves back to the same parameter record.
        uint8_t param[K7paramSize];
        uint8_t info[K7infoSize] = {};
        std::memcpy(param, file.param.data(), K7paramSize);
        SettingsBackupFile::StampCrcs(param, info);
        check(std::memcmp(param, file.param.data(), K7paramSize) == 0);
        const QByteArray saved = SettingsBackupFile::Encode(param, info);
        check(saved.mid(2, 361) == bytes.mid(2, 361));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    run(bytes);
    if (bytes.size() >= SettingsBackupFile::RestoreSize) {
        QByteArray fixed = bytes;
        fixed[0] = char(0x55);
        fixed[2] = char(7);
        fixed[362] = char(CalcCrc8(reinterpret_cast<const uint8_t*>(fixed.constData()) + 3, 359));
        run(fixed);
    }
    return 0;
}
