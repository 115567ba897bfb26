/*
 * Counts the users of hidapi and logs device enumerations, keeping quiet about a repeat of one
 * whose unit could not be opened. A rescan gives its list to Log and, if opening fails, to
 * Unopenable, whose stored text the next Log compares. The count is a plain int without locking.
 */
#include "link/chidlibrary.h"

#include <QString>
#include <QtGlobal>
#include <hidapi.h>

namespace {

// hidapi's wide strings are wchar_t; Qt's %ls takes UTF-16, so they are converted first.
QString wideText(const wchar_t* text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

const wchar_t* lastSerial(const hid_device_info* list)
{
    // Overwritten for each entry, so a last device without a serial number gives null even if an
    // earlier one had one.
    const wchar_t* serial = nullptr;
    for (const hid_device_info* entry = list; entry; entry = entry->next)
        serial = entry->serial_number;
    return serial;
}

// What the five lines of every device would log, as one text: equal texts, equal listings.
QString listingOf(const hid_device_info* list)
{
    QString text;
    for (const hid_device_info* entry = list; entry; entry = entry->next) {
        text += QString::number(entry->vendor_id) + ' ' + QString::number(entry->product_id) + '\n'
                + QString::fromUtf8(entry->path ? entry->path : "") + '\n' + wideText(entry->serial_number) + '\n'
                + wideText(entry->manufacturer_string) + '\n' + wideText(entry->product_string) + '\n';
    }
    return text;
}

} // namespace

int cHidLibrary::s_users = 0;

void cHidLibrary::Acquire()
{
    ++s_users;
}

void cHidLibrary::Release()
{
    // With two users the count goes 2, 1, 0 and only the second call reaches hid_exit; a surplus
    // call leaves it at 0.
    if (s_users > 0 && --s_users == 0)
        hid_exit();
}

const wchar_t* cHidLibrary::LogDevices(const hid_device_info* list)
{
    const wchar_t* serial = nullptr;
    for (const hid_device_info* entry = list; entry; entry = entry->next) {
        qDebug("Device Found - type: %04hx %04hx", entry->vendor_id, entry->product_id);
        qDebug(" Path          : %s,", entry->path ? entry->path : "");
        qDebug(" Serial number : %ls", qUtf16Printable(wideText(entry->serial_number)));
        qDebug(" Manufacturer  : %ls", qUtf16Printable(wideText(entry->manufacturer_string)));
        qDebug(" Product       : %ls", qUtf16Printable(wideText(entry->product_string)));
        serial = entry->serial_number;
    }
    return serial;
}

const wchar_t* cHidListingLog::Log(const hid_device_info* list)
{
    m_repeated = !m_unopenable.isEmpty() && listingOf(list) == m_unopenable;
    // Cleared after the comparison, so silence lasts only while Unopenable is called again after
    // each Log.
    m_unopenable.clear();
    return m_repeated ? lastSerial(list) : cHidLibrary::LogDevices(list);
}

bool cHidListingLog::Unopenable(const hid_device_info* list)
{
    m_unopenable = listingOf(list);
    return !m_repeated;
}
