/*
 * Moves the yes/no states of a window to and from one ini section, each through a getter and a
 * setter, so check boxes and other states share one path.
 */
#include "docprint/common/OptionBoxes.h"

#include <QAbstractButton>

#include "base/IniFile.h"

// The lambdas keep the bare pointer, so the box must outlive every later load and save.
void OptionBoxes::add(const QString& key, QAbstractButton* box) {
    add(
        key, [box] { return box->isChecked(); }, [box](bool on) { box->setChecked(on); });
}

void OptionBoxes::add(const QString& key, std::function<bool()> get,
                      std::function<void(bool)> set) {
    m_options.push_back({key, std::move(get), std::move(set)});
}

void OptionBoxes::load(const QString& configPath) const {
    const QString no = QStringLiteral("N");
    for (const Option& o : m_options) {
        const QString v = IniFile::read(configPath, m_section, o.key);
        if (v.isEmpty())
            IniFile::write(configPath, m_section, o.key, no);
        // An empty v differs from "Y", so the option is cleared, matching the "N" just written.
        o.set(v == u"Y");
    }
}

void OptionBoxes::save(const QString& configPath) const {
    for (const Option& o : m_options)
        IniFile::write(configPath, m_section, o.key,
                       o.get() ? QStringLiteral("Y") : QStringLiteral("N"));
}
