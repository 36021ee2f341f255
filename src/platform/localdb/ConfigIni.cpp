/*
 * Reads and writes settings in the config.ini of a given folder. Every access opens a short-lived
 * QSettings on the stored path, and the named accessors all go through value, setValue or
 * intValue. The part of a key before the slash is the section of the file.
 */
#include "ConfigIni.h"

#include <QDir>
#include <QSettings>

namespace xh::localdb {

ConfigIni::ConfigIni(const QString &appDir) : path_(QDir(appDir).filePath(QStringLiteral("config.ini"))) {}

QString ConfigIni::value(const QString &key, const QString &fallback) const
{
    QSettings s(path_, QSettings::IniFormat);
    return s.value(key, fallback).toString();
}

void ConfigIni::setValue(const QString &key, const QString &value)
{
    // The explicit sync writes the change out before the call returns.
    QSettings s(path_, QSettings::IniFormat);
    s.setValue(key, value);
    s.sync();
}

int ConfigIni::intValue(const QString &key, int fallback) const
{
    bool ok = false;
    // A missing key gives an empty text, which fails to parse and so yields the fallback, as does
    // "7x"; " 7 " is trimmed and gives 7.
    const int v = value(key).trimmed().toInt(&ok);
    return ok ? v : fallback;
}

int ConfigIni::dbid() const { return intValue(QStringLiteral("Other/dbid"), 0); }
void ConfigIni::setDbid(int id) { setValue(QStringLiteral("Other/dbid"), QString::number(id)); }
int ConfigIni::myid() const { return intValue(QStringLiteral("Other/myid"), 0); }
void ConfigIni::setMyid(int id) { setValue(QStringLiteral("Other/myid"), QString::number(id)); }
int ConfigIni::knowsFlag() const { return intValue(QStringLiteral("Cfg/KnowsFlag"), 1); }
void ConfigIni::setKnowsFlag(int flag) { setValue(QStringLiteral("Cfg/KnowsFlag"), QString::number(flag)); }
QString ConfigIni::updateInfoUrl() const { return value(QStringLiteral("Update/InfoUrl")); }
QString ConfigIni::updatePublicKey() const { return value(QStringLiteral("Update/PublicKey")); }
QString ConfigIni::addressLookupUrl() const { return value(QStringLiteral("Server/LookupUrl")); }

} // namespace xh::localdb
