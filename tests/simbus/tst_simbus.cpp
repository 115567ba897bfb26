// The simulated bus as the program meets it through hidapi's functions: what is listed, what opens,
// what a write and a read move, and how pulled cables, injected faults and the library's release
// show at the handle.

#include "sim/simbus.h"

#include <QtTest>
#include <hidapi.h>
#include <memory>
#include <vector>

namespace {

// Answers every report with its own packet bytes (report number dropped) and counts host polls.
class EchoDevice : public sim::Device {
public:
    EchoDevice(uint16_t vid, uint16_t pid, std::wstring serial)
        : Device(vid, pid, std::move(serial))
    {
    }
    int polls = 0;
    // Reports that got as far as onReport, with the report number in front. The tests compare it
    // with written() to see what reached the unit's own code.
    std::vector<std::vector<uint8_t>> seen;

protected:
    // A 65-byte report gives a full 64-byte packet; a shorter one leaves zeros at the end and a
    // longer one is cut. length must be at least 1, because the copy starts after the report
    // number.
    void onReport(const uint8_t* report, size_t length) override
    {
        seen.emplace_back(report, report + length);
        Packet p{};
        std::copy(report + 1, report + std::min<size_t>(length, 65), p.begin());
        queuePacket(p);
    }
    void onPoll() override { ++polls; }
};

// Marks both ends of the packet: after the echo drops the report number, r[1] is read back at
// index 0 and r[64] at index 63.
std::vector<uint8_t> report(uint8_t first)
{
    std::vector<uint8_t> r(65, 0);
    r[1] = first;
    r[2] = uint8_t(first + 1);
    r[64] = 0xEE;
    return r;
}

// Holds copies of the strings, since the list they come from is freed before the tests look at
// them. hasSerial keeps a missing serial number apart from an empty one, as serial is empty in
// both cases.
struct Listed {
    std::string path;
    unsigned short vid;
    unsigned short pid;
    bool hasSerial;
    std::wstring serial;
    std::wstring manufacturer;
    std::wstring product;
};

// The copies must be made before the list is freed. No match gives a null list and so an empty
// vector. Only the serial number may be null here; the other strings are taken as present.
std::vector<Listed> enumerate(unsigned short vid, unsigned short pid)
{
    std::vector<Listed> out;
    hid_device_info* list = hid_enumerate(vid, pid);
    for (hid_device_info* e = list; e; e = e->next)
        out.push_back({e->path, e->vendor_id, e->product_id, e->serial_number != nullptr,
                       e->serial_number ? e->serial_number : L"", e->manufacturer_string,
                       e->product_string});
    hid_free_enumeration(list);
    return out;
}

} // namespace

// The tests share one process-wide bus and reach it through hidapi's calls, while the units they
// plug in let them look at the other end. The bus's counters are compared as absolute numbers, so
// they have to start at zero in each test.
class tst_SimBus : public QObject {
    Q_OBJECT

    sim::Bus& bus = sim::Bus::instance();

    // The test shares ownership of the unit with the bus, so it can still inspect the unit after
    // it was unplugged or the bus was reset.
    std::shared_ptr<EchoDevice> plugged(uint16_t vid = 0x0483, uint16_t pid = 0x0002,
                                        std::wstring serial = L"S1")
    {
        auto d = std::make_shared<EchoDevice>(vid, pid, std::move(serial));
        bus.plug(d);
        return d;
    }

private slots:
    void init() { bus.reset(); }
    void cleanup() { bus.reset(); }

    void enumerationListsMatchingUnitsInPlugOrder()
    {
        auto app1 = plugged(0x0483, 0x0002, L"A1");
        // Set after plugging and still listed below, so the strings are read when the list is
        // made.
        app1->manufacturer = L"Maker";
        plugged(0x16D0, 0x0E9A, L"B1");
        auto app2 = plugged(0x0483, 0x0002, L"");

        const auto apps = enumerate(0x0483, 0x0002);
        QCOMPARE(apps.size(), size_t(2));
        QCOMPARE(apps[0].path, app1->path);
        QVERIFY(apps[0].path != apps[1].path);
        QCOMPARE(apps[0].vid, 0x0483);
        QCOMPARE(apps[0].pid, 0x0002);
        QVERIFY(apps[0].serial == L"A1");
        QVERIFY(apps[0].manufacturer == L"Maker");
        QVERIFY(apps[0].product == L"NLM-K7");
        // An empty serial number is listed as none, as a unit without one shows.
        QVERIFY(!apps[1].hasSerial);

        QCOMPARE(enumerate(0x16D0, 0x0E9A).size(), size_t(1));
        // Zero for both ids matches whatever is plugged in, as hidapi defines it.
        QCOMPARE(enumerate(0, 0).size(), size_t(3));
        QCOMPARE(enumerate(0x1234, 0x0002).size(), size_t(0));
        QVERIFY(hid_enumerate(0x1234, 0x5678) == nullptr);
    }

    void openPicksByIdsAndSerial()
    {
        auto a = plugged(0x0483, 0x0002, L"A1");
        auto b = plugged(0x0483, 0x0002, L"B2");
        hid_device* h = hid_open(0x0483, 0x0002, L"B2");
        QVERIFY(h);
        QCOMPARE(bus.openHandles, 1);
        const auto r = report(7);
        QCOMPARE(hid_write(h, r.data(), r.size()), 65);
        QCOMPARE(b->written().size(), size_t(1));
        // Both units have the same ids, so only the serial number can have steered the report to
        // b.
        QCOMPARE(a->written().size(), size_t(0));
        hid_close(h);
        QCOMPARE(bus.openHandles, 0);

        QVERIFY(!hid_open(0x0483, 0x0002, L"C3"));
        QVERIFY(!hid_open(0x16D0, 0x0E9A, nullptr));
        h = hid_open(0x0483, 0x0002, nullptr); // no serial: the first listed
        QVERIFY(h);
        QCOMPARE(hid_write(h, r.data(), r.size()), 65);
        QCOMPARE(a->written().size(), size_t(1));
        hid_close(h);
        // Counts attempts, including the two that found no unit: B2, C3, the other ids and the one
        // without a serial number.
        QCOMPARE(bus.openCalls, 4);
    }

    void unitHeldByAnotherProgramIsListedButDoesNotOpen()
    {
        auto d = plugged();
        d->openable = false;
        QCOMPARE(enumerate(0x0483, 0x0002).size(), size_t(1));
        QVERIFY(!hid_open(0x0483, 0x0002, L"S1"));
        QCOMPARE(bus.openCalls, 1);
        QCOMPARE(bus.openHandles, 0);
        // A failed open leaves no handle to ask, so the error is fetched with null.
        QVERIFY(hid_error(nullptr) != nullptr);
    }

    void writeReachesTheUnitAndReadsTakeItsAnswersInOrder()
    {
        auto d = plugged();
        hid_device* h = hid_open(0x0483, 0x0002, L"S1");
        // Without this, hidapi's hid_read would wait for data on an empty queue instead of
        // returning 0 as expected further down.
        QCOMPARE(hid_set_nonblocking(h, 1), 0);
        const auto r1 = report(0x10);
        const auto r2 = report(0x20);
        QCOMPARE(hid_write(h, r1.data(), r1.size()), 65);
        QCOMPARE(hid_write(h, r2.data(), r2.size()), 65);
        QCOMPARE(d->written(), (std::vector<std::vector<uint8_t>>{r1, r2}));
        QCOMPARE(d->seen.size(), size_t(2));

        unsigned char buf[65];
        // Fills the buffer with a value the packet does not put at its end, so a byte written past
        // the 64 would show.
        std::fill(std::begin(buf), std::end(buf), 0xAA);
        QCOMPARE(hid_read(h, buf, sizeof buf), 64);
        QCOMPARE(int(buf[0]), 0x10);
        QCOMPARE(int(buf[63]), 0xEE);
        QCOMPARE(int(buf[64]), 0xAA); // a report is 64 bytes; nothing beyond is touched
        QCOMPARE(hid_read_timeout(h, buf, sizeof buf, 100), 64);
        QCOMPARE(int(buf[0]), 0x20);
        QCOMPARE(hid_read(h, buf, sizeof buf), 0);
        // The unit is polled once per read, including the last one that found nothing.
        QCOMPARE(d->polls, 3);

        // A short buffer takes the front of the report; a zero-length read takes nothing.
        d->injectPacket(std::vector<uint8_t>{0x02, 0x14, 0x11});
        QCOMPARE(hid_read(h, buf, 0), 0);
        QCOMPARE(d->pendingInput(), size_t(1));
        // Two bytes are taken and the rest of the report is lost: the queue is empty afterwards,
        // not holding a remainder.
        QCOMPARE(hid_read(h, buf, 2), 2);
        QCOMPARE(int(buf[1]), 0x14);
        QCOMPARE(d->pendingInput(), size_t(0));
        hid_close(h);
    }

    void injectedFaultsApplyOnce()
    {
        auto d = plugged();
        hid_device* h = hid_open(0x0483, 0x0002, L"S1");
        const auto r = report(1);
        unsigned char buf[65];

        d->failNextWrite();
        QCOMPARE(hid_write(h, r.data(), r.size()), -1);
        // The failed report is neither recorded nor answered, which is why just one answer is
        // waiting further down, from the write that follows.
        QCOMPARE(d->written().size(), size_t(0));
        QCOMPARE(hid_write(h, r.data(), r.size()), 65);

        d->failNextRead();
        QCOMPARE(hid_read(h, buf, sizeof buf), -1);
        QCOMPARE(d->pendingInput(), size_t(1)); // the answer waits for the next read
        QCOMPARE(hid_read(h, buf, sizeof buf), 64);

        // An injected report is padded to 64 bytes with zeros.
        d->injectPacket(std::vector<uint8_t>{0x55, 0x66});
        std::fill(std::begin(buf), std::end(buf), 0xAA);
        QCOMPARE(hid_read(h, buf, sizeof buf), 64);
        QCOMPARE(int(buf[0]), 0x55);
        QCOMPARE(int(buf[1]), 0x66);
        QCOMPARE(int(buf[2]), 0);
        QCOMPARE(int(buf[63]), 0);
        hid_close(h);
    }

    void pulledCableKillsOpenHandles()
    {
        auto d = plugged();
        hid_device* h = hid_open(0x0483, 0x0002, L"S1");
        const auto r = report(1);
        unsigned char buf[65];
        QCOMPARE(hid_write(h, r.data(), r.size()), 65);
        QCOMPARE(d->pendingInput(), size_t(1));

        bus.unplug(d.get());
        QVERIFY(!bus.isPlugged(d.get()));
        // The answer that was already waiting is lost with the cable; it can't be read after
        // plugging in again.
        QCOMPARE(d->pendingInput(), size_t(0));
        QCOMPARE(hid_read(h, buf, sizeof buf), -1);
        QCOMPARE(hid_write(h, r.data(), r.size()), -1);
        QCOMPARE(enumerate(0x0483, 0x0002).size(), size_t(0));

        // Plugged in again: a new path; the old handle stays dead, a new one works.
        const std::string oldPath = d->path;
        bus.plug(d);
        QVERIFY(d->path != oldPath);
        // The same unit is back on the bus, but a handle belongs to the connection it was opened
        // on, so the program has to open a new one.
        QCOMPARE(hid_write(h, r.data(), r.size()), -1);
        hid_device* h2 = hid_open(0x0483, 0x0002, L"S1");
        QCOMPARE(hid_write(h2, r.data(), r.size()), 65);
        QCOMPARE(hid_read(h2, buf, sizeof buf), 64);
        hid_close(h);
        hid_close(h2);
        // Closing a dead handle counts as well, so a program that never closes one shows up here.
        QCOMPARE(bus.openHandles, 0);

        // Plugging a unit that is already on the bus changes nothing.
        const std::string path = d->path;
        bus.plug(d);
        QCOMPARE(bus.devices().size(), size_t(1));
        QCOMPARE(d->path, path);
    }

    void unplugAtTheNthReport()
    {
        auto d = plugged();
        hid_device* h = hid_open(0x0483, 0x0002, L"S1");
        const auto r = report(1);
        // Counts the reports from this call on: two get through and the third write fails as the
        // unit leaves the bus.
        d->unplugAtReport(3);
        QCOMPARE(hid_write(h, r.data(), r.size()), 65);
        QCOMPARE(hid_write(h, r.data(), r.size()), 65);
        QCOMPARE(hid_write(h, r.data(), r.size()), -1);
        QVERIFY(!bus.isPlugged(d.get()));
        QCOMPARE(d->seen.size(), size_t(2)); // the unit never got the third
        // The echoes of the first two reports were still unread and go with the unit.
        QCOMPARE(d->pendingInput(), size_t(0));
        unsigned char buf[65];
        QCOMPARE(hid_read(h, buf, sizeof buf), -1);
        hid_close(h);
    }

    void releasingTheLibraryKillsHandlesStillOpen()
    {
        auto d = plugged();
        hid_device* h = hid_open(0x0483, 0x0002, L"S1");
        const auto r = report(1);
        QCOMPARE(hid_init(), 0);
        QCOMPARE(hid_exit(), 0);
        QCOMPARE(bus.initCalls, 1);
        QCOMPARE(bus.exitCalls, 1);
        QCOMPARE(hid_write(h, r.data(), r.size()), -1);
        QVERIFY(hid_error(h) != nullptr);
        hid_close(h);
        // A handle that the release has killed still has to be closed, and closing it after
        // hid_exit is what brings the count down.
        QCOMPARE(bus.openHandles, 0);

        // Handles opened after the release work as usual.
        hid_device* h2 = hid_open(0x0483, 0x0002, L"S1");
        // No hid_init came in between; opening alone is enough to use the library again.
        QCOMPARE(hid_write(h2, r.data(), r.size()), 65);
        hid_close(h2);
    }

    void resetLeavesAnEmptyBus()
    {
        auto d = plugged();
        // Makes the open counter non-zero, and the packet below fills the queue, so that the reset
        // has something to clear.
        hid_close(hid_open(0x0483, 0x0002, L"S1"));
        d->injectPacket(std::vector<uint8_t>{1});
        bus.reset();
        QCOMPARE(bus.devices().size(), size_t(0));
        QCOMPARE(d->pendingInput(), size_t(0));
        QCOMPARE(bus.openCalls, 0);
        QCOMPARE(bus.openHandles, 0);
        QCOMPARE(bus.exitCalls, 0);
    }
};

QTEST_GUILESS_MAIN(tst_SimBus)
#include "tst_simbus.moc"
