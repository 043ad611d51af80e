/*
 * Ties a GMP integer's storage to an object's lifetime; GMP calls work on it through get().
 */
#pragma once
// An owned GMP integer, for the conversions' code.

#include <gmp.h>

namespace basecalc::exact::internal {

class Big {
public:
    Big() { mpz_init(value_); }
    explicit Big(unsigned long v) { mpz_init_set_ui(value_, v); }
    Big(const Big& other) { mpz_init_set(value_, other.value_); }
    // mpz_set, not an init: value_ may already own limbs, which a second init would leak.
    Big& operator=(const Big& other) {
        mpz_set(value_, other.value_);
        return *this;
    }
    ~Big() { mpz_clear(value_); }

    mpz_ptr get() { return value_; }
    mpz_srcptr get() const { return value_; }

private:
    mpz_t value_;
};

} // namespace basecalc::exact::internal
