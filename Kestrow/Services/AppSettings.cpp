/*
 * Holds the application settings in memory, loaded from Defaults once at construction. Each setter
 * updates its member, writes the value back and emits changed. Some setters then call an optional
 * hook, or the appearance applier, which runs before the signal. Shortcut conflicts live only in
 * memory. The notch hint date is read from and written to Defaults on each call, with no cached
 * copy and no signal.
 */
#include "Kestrow/Services/AppSettings.hpp"

#include "Kestrow/Kit/Theme.hpp"

namespace Kestrow {

namespace {
const QString appearanceKey = QStringLiteral("appearance");
const QString captureKey = QStringLiteral("captureShortcut");
const QString quickCaptureKey = QStringLiteral("quickCaptureShortcut");
const QString thresholdKey = QStringLiteral("flagThreshold");
const QString onboardingKey = QStringLiteral("onboardingDone");
const QString appIconKey = QStringLiteral("appIcon");
const QString dockIconKey = QStringLiteral("dockIcon");
const QString notchHintKey = QStringLiteral("notchHintLastShown");

void call(const std::function<void()>& hook) {
    // Hooks may be unset, in which case nothing is called.
    if (hook) hook();
}
}  // namespace

AppSettings::AppSettings(Defaults defaults, QObject* parent) : QObject(parent), d_(std::move(defaults)) {
    // Reading fires nothing and writes nothing.
    if (auto s = d_.string(appearanceKey)) appearance_ = AppearanceText::fromRawValue(*s).value_or(Appearance::system);
    captureShortcut_ = loadShortcut(captureKey).value_or(Shortcut::defaultCapture());
    quickCaptureShortcut_ = loadShortcut(quickCaptureKey).value_or(Shortcut::defaultQuickCapture());
    flagThreshold_ = d_.number(thresholdKey).value_or(defaultFlagThreshold);
    onboardingDone_ = d_.boolean(onboardingKey).value_or(false);
    // An unreadable icon value becomes dark, and an unreadable dock value becomes whileWindowOpen.
    // A missing key again leaves the member's default.
    if (auto s = d_.string(appIconKey)) appIcon_ = AppIconChoiceText::fromRawValue(*s).value_or(AppIconChoice::dark);
    if (auto s = d_.string(dockIconKey))
        dockIcon_ = DockIconModeText::fromRawValue(*s).value_or(DockIconMode::whileWindowOpen);
    language_ = AppLanguageText::current(d_);
    // A new language takes effect only at the next start, so the value read now is kept apart from
    // later changes to language_.
    languageAtLaunch_ = language_;
    // The default applier passes the appearance to the shared Theme. setAppearance calls it only
    // when it is set.
    applyAppearance = [](Appearance a) { Theme::shared().setAppearance(a); };
}

AppSettings& AppSettings::shared() {
    // Allocated once and never deleted, so it lasts for the rest of the process.
    static AppSettings* instance = new AppSettings(Defaults::standard());
    return *instance;
}

Shortcut AppSettings::shortcut(ShortcutSlot slot) const {
    // Any slot other than capture gives the quick capture shortcut.
    return slot == ShortcutSlot::capture ? captureShortcut_ : quickCaptureShortcut_;
}

void AppSettings::setAppearance(Appearance value) {
    appearance_ = value;
    d_.setString(appearanceKey, AppearanceText::rawValue(value));
    // The theme is applied before changed fires, so listeners already see the new appearance.
    if (applyAppearance) applyAppearance(value);
    emit changed();
}

void AppSettings::setCaptureShortcut(Shortcut value) {
    captureShortcut_ = value;
    saveShortcut(value, captureKey);
    emit changed();
    // The hook runs after changed, with the new shortcut already stored and persisted.
    call(onShortcutsChanged);
}

void AppSettings::setQuickCaptureShortcut(Shortcut value) {
    quickCaptureShortcut_ = value;
    saveShortcut(value, quickCaptureKey);
    emit changed();
    call(onShortcutsChanged);
}

void AppSettings::setShortcut(ShortcutSlot slot, Shortcut value) {
    if (slot == ShortcutSlot::capture)
        setCaptureShortcut(value);
    else
        setQuickCaptureShortcut(value);
}

void AppSettings::setFlagThreshold(double value) {
    flagThreshold_ = value;
    d_.setNumber(thresholdKey, value);
    emit changed();
}

void AppSettings::setOnboardingDone(bool value) {
    onboardingDone_ = value;
    d_.setBoolean(onboardingKey, value);
    emit changed();
}

void AppSettings::setAppIcon(AppIconChoice value) {
    appIcon_ = value;
    d_.setString(appIconKey, AppIconChoiceText::rawValue(value));
    emit changed();
    call(onIconChanged);
}

void AppSettings::setDockIcon(DockIconMode value) {
    dockIcon_ = value;
    d_.setString(dockIconKey, DockIconModeText::rawValue(value));
    emit changed();
    call(onDockIconChanged);
}

void AppSettings::setShortcutConflicts(std::set<ShortcutSlot> value) {
    // Conflicts are not written to Defaults. They last only for this run.
    shortcutConflicts_ = std::move(value);
    emit changed();
}

void AppSettings::setLanguage(AppLanguage value) {
    language_ = value;
    // Only language_ changes here, and the interface changes at the next start. languageAtLaunch_
    // keeps the earlier value.
    AppLanguageText::apply(value, d_);
    emit changed();
}

std::optional<QDateTime> AppSettings::notchHintLastShown() const { return d_.date(notchHintKey); }

void AppSettings::setNotchHintLastShown(std::optional<QDateTime> when) {
    // An empty value removes the key, and neither branch emits changed.
    if (when)
        d_.setDate(notchHintKey, *when);
    else
        d_.remove(notchHintKey);
}

void AppSettings::saveShortcut(const Shortcut& s, const QString& key) {
    const QByteArray json = s.toJson();
    if (json.isEmpty())
        d_.remove(key);
    else
        d_.setData(key, json);
}

std::optional<Shortcut> AppSettings::loadShortcut(const QString& key) const {
    const std::optional<QByteArray> data = d_.data(key);
    // A missing key gives none, which the constructor replaces with the default shortcut.
    if (!data) return std::nullopt;
    return Shortcut::fromJson(*data);
}

}  // namespace Kestrow
