#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>
#include <string>
#include <type_traits>

// A field's name as the record set's readers take it. A literal (u"uid") gives its length where
// it is written: QStringView would look for the literal's end on every call, row after row.
class FieldName {
public:
    template <std::size_t N>
    constexpr FieldName(const char16_t (&chars)[N]) noexcept : m_view(chars, arraySize(chars)) {}
    FieldName(const QString& name) noexcept : m_view(name) {}
    constexpr FieldName(QStringView name) noexcept : m_view(name) {}
    // Whatever else names a text as QStringView takes it (a pointer, a std::u16string, ...).
    template <typename T, std::enable_if_t<!std::is_array_v<T> && !std::is_same_v<T, QString> &&
                                               !std::is_same_v<T, QStringView> &&
                                               std::is_constructible_v<QStringView, const T&>,
                                           int> = 0>
    constexpr FieldName(const T& name) noexcept : m_view(name) {}

    constexpr QStringView view() const noexcept { return m_view; }
    constexpr operator QStringView() const noexcept { return m_view; }

private:
    // A literal ends with its one terminating zero; any other array (a buffer) ends where its
    // first zero stands, or at its end. For a literal the compiler settles the test.
    template <std::size_t N>
    static constexpr qsizetype arraySize(const char16_t (&chars)[N]) noexcept {
        if constexpr (N == 0) {
            return 0;
        } else {
            if (chars[N - 1] == u'\0' && (N == 1 || chars[N - 2] != u'\0'))
                return qsizetype(N - 1);
            const char16_t* zero = std::char_traits<char16_t>::find(chars, N, u'\0');
            return zero ? qsizetype(zero - chars) : qsizetype(N);
        }
    }

    QStringView m_view;
};
