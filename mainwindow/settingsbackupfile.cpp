/*
 * Packs a parameter and an information record into one backup image and takes the parameter record
 * back out. Encode copies the records as they stand, so StampCrcs has to run first if Decode is to
 * find a matching CRC. Decode stops at the first check that fails.
 */
#include "mainwindow/settingsbackupfile.h"

#include "protocol/crc8.h"

#include <cstring>

void SettingsBackupFile::StampCrcs(uint8_t* param, uint8_t* info)
{
    // The CRC byte lies outside the range it covers, so stamping twice gives the same result.
    K7param::setCrc(param, CalcCrc8(param, unsigned(K7param::CrcOffset)));
    K7info::setCrc(info, CalcCrc8(info, unsigned(K7info::CrcOffset)));
}

QByteArray SettingsBackupFile::Encode(const uint8_t* param, const uint8_t* info)
{
    std::array<uint8_t, Size> out{};
    out[MagicOffset] = Magic;
    out[StreamFormatOffset] = StreamFormat;
    out[ParamVersionOffset] = K7param::StructureVersion;
    std::memcpy(out.data() + ParamOffset, param, K7paramSize);
    out[InfoVersionOffset] = K7info::StructureVersion;
    std::memcpy(out.data() + InfoOffset, info, K7infoSize);
    return QByteArray(reinterpret_cast<const char*>(out.data()), Size);
}

SettingsBackupFile SettingsBackupFile::Decode(const QByteArray& bytes)
{
    SettingsBackupFile file;
    // Missing bytes are not taken for zeros: a cut record says so rather than failing a later check.
    if (bytes.size() < RestoreSize) {
        file.check = TooShort;
        return file;
    }
    const auto* in = reinterpret_cast<const uint8_t*>(bytes.constData());
    if (in[MagicOffset] != Magic) {
        file.check = NoMagic;
        return file;
    }
    // Older formats pass: 17 is accepted, 19 is not.
    if (in[StreamFormatOffset] > StreamFormat) {
        file.check = NewerFormat;
        return file;
    }
    if (in[ParamVersionOffset] != K7param::StructureVersion) {
        file.check = WrongVersion;
        return file;
    }
    // Copied before the CRC is compared, so a CrcFault result still carries the record.
    std::memcpy(file.param.data(), in + ParamOffset, K7paramSize);
    file.computedCrc = CalcCrc8(file.param.data(), unsigned(K7param::CrcOffset));
    file.check = file.computedCrc == K7param::crc(file.param.data()) ? Valid : CrcFault;
    return file;
}
