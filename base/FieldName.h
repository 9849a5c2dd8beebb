#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>
#include <type_traits>

// A field's name as the record set's readers take it. A literal (u"uid") is measured where it is
// written: QStringView would look for the literal's end on every call, row after row. Only a
// literal (a constant array) is taken as an array; a name in a buffer is handed over as a
// QStringView or a QString.
class FieldName {
public:
    template <std::size_t N>
    consteval FieldName(const char16_t (&chars)[N]) noexcept : m_view(chars, literalSize(chars)) {}
    FieldName(const QString& name) noexcept : m_view(name) {}
    constexpr FieldName(QStringView name) noexcept : m_view(name) {}
    // Whatever else names a text as QStringView takes it (a pointer, a std::u16string, ...).
    template <typename T, std::enable_if_t<!std::is_array_v<T> && !std::is_same_v<T, QString> &&
                                               !std::is_same_v<T, QStringView> &&
                                               std::is_constructible_v<QStringView, const T&>,
                                           int> = 0>
    constexpr FieldName(const T& name) noexcept : m_view(name) {}

    constexpr operator QStringView() const noexcept { return m_view; }

private:
    // Up to the first zero, as QStringView measures an array.
    template <std::size_t N>
    static consteval qsizetype literalSize(const char16_t (&chars)[N]) noexcept {
        std::size_t size = 0;
        while (size < N && chars[size] != u'\0')
            ++size;
        return qsizetype(size);
    }

    QStringView m_view;
};
