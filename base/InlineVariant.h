#pragma once

#include <QMetaType>
#include <QVariant>
#include <new>

// The QVariant of a value built where it is returned, as Qt's own constructors build it for a
// type kept inside the variant (its metatype, the value in the variant's own space), without a
// call into the library: a record set hands out one for every value read, and the call, or for
// a type of our own the general constructor by metatype, cost more than the value itself.
namespace InlineVariant {

template <typename T>
__attribute__((always_inline)) inline QVariant of(const T& value) {
    // Only a type that Qt keeps inside the variant too: its copies and destructor look at the
    // same space.
    static_assert(QVariant::Private::CanUseInternalSpace<T>);
    QVariant v;
    QVariant::Private& p = v.data_ptr();
    // Field by field: a whole Private built aside and copied in would be stored in halves and
    // read back at once, which the processor cannot forward.
    p.is_null = false;
    p.packedType = quintptr(QMetaType::fromType<T>().iface()) >> 2;
    new (&p.data.data) T(value);
    return v;
}

// The same for a text whose characters it takes over, without a count of references more.
__attribute__((always_inline)) inline QVariant ofText(QString::DataPointer&& characters) {
    static_assert(QVariant::Private::CanUseInternalSpace<QString>);
    QVariant v;
    QVariant::Private& p = v.data_ptr();
    p.is_null = false;
    p.packedType = quintptr(QMetaType::fromType<QString>().iface()) >> 2;
    new (&p.data.data) QString(std::move(characters));
    return v;
}

}  // namespace InlineVariant
