/*
 * Provides a gtest fixture that builds a TimeCheckEngine over a settings file in a temporary
 * directory and the fakes from engine_fakes.h, and records the messages, alerts, beeps and query
 * starts the engine reports. SetUp must run before makeEngine: it creates the application, the
 * store and the silent socket whose port services() hands to both protocols. Each engine's timers
 * are appended to the shared factory's list, so timeoutTimer() and periodicTimer() read indices 0
 * and 1 only while that list holds one engine's timers; tests that build a second engine clear it
 * first.
 */
#pragma once

#include "engine_fakes.h"
#include "horvane/query/time_check_engine.h"
#include "horvane/settings/settings_store.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <gtest/gtest.h>
#include <memory>

// Creates the process's single QCoreApplication on the first call and keeps it for later tests;
// argc and argv are static because QCoreApplication keeps references to them after construction.
inline void EnsureQtApplication()
{
    static int argc = 1;
    static char name[] = "horvane_query_test";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        new QCoreApplication(argc, argv);
    }
}

// An engine on a settings file of its own, with a fake clock, clock setter and timers. Its host
// is 127.0.0.1 and its SNTP and Time ports lead to a socket that reads nothing and never
// answers, so queries stay open until the test ends them.
class EngineFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureQtApplication();
        ASSERT_TRUE(m_dir.isValid());
        m_store = std::make_unique<horvane::settings::SettingsStore>(settingsPath());
        // Loopback host, with periodic checking and automatic correction off, so an engine built
        // without further changes neither starts checks nor sets the clock; tests switch these on
        // before makeEngine.
        m_store->setHost(QStringLiteral("127.0.0.1"));
        m_store->setCheckTimePeriodically(false);
        m_store->setAutomaticallyCorrectSystemTime(false);
        // Port 0 lets the system pick a free port; nothing ever reads this socket.
        ASSERT_TRUE(m_silent.bind(QHostAddress::LocalHost, 0));
    }

    QString settingsPath() const { return m_dir.filePath(QStringLiteral("horvane.conf")); }

    horvane::query::TimeCheckServices services()
    {
        horvane::query::TimeCheckServices s;
        s.clock = m_clock;
        s.clockSetter = m_setter;
        s.timers = m_timers;
        s.resolver = m_resolver;
        s.networkUp = [] { return true; };
        s.beep = [this] { ++m_beeps; };
        s.alert = [this](const QString& text) { m_alerts << text; };
        s.sntpPort = m_silent.localPort();
        s.timePort = m_silent.localPort();
        return s;
    }

    horvane::query::TimeCheckEngine& makeEngine(bool network = true)
    {
        // The connections are made only after construction, so anything the constructor emits
        // directly is not counted; steps it posts to the event loop are.
        m_engine = std::make_unique<horvane::query::TimeCheckEngine>(*m_store, services(), network);
        QObject::connect(m_engine.get(), &horvane::query::TimeCheckEngine::messageShown,
                         [this](const QString& text) { m_messages << text; });
        QObject::connect(m_engine.get(), &horvane::query::TimeCheckEngine::queryStarted,
                         [this] { ++m_queriesStarted; });
        return *m_engine;
    }

    FakeTimer& timeoutTimer() { return *m_timers->timers.at(0); }
    FakeTimer& periodicTimer() { return *m_timers->timers.at(1); }

    // The engine goes first, while the store it writes back to and the fakes it uses still exist;
    // then any events still posted are run.
    void TearDown() override
    {
        m_engine.reset();
        QCoreApplication::processEvents();
    }

    QTemporaryDir m_dir;
    // Declared before m_engine, so it is destroyed after it; the engine holds a reference to it
    // and writes settings on destruction.
    std::unique_ptr<horvane::settings::SettingsStore> m_store;
    std::shared_ptr<FakeClock> m_clock = std::make_shared<FakeClock>();
    std::shared_ptr<FakeClockSetter> m_setter = std::make_shared<FakeClockSetter>();
    std::shared_ptr<FakeTimerFactory> m_timers = std::make_shared<FakeTimerFactory>();
    std::shared_ptr<FakeResolver> m_resolver = std::make_shared<FakeResolver>();
    QUdpSocket m_silent;
    std::unique_ptr<horvane::query::TimeCheckEngine> m_engine;
    QStringList m_messages;
    QStringList m_alerts;
    int m_beeps = 0;
    int m_queriesStarted = 0;
};
