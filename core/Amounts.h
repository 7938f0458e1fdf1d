#pragma once
// Adding to and taking from a wallet amount. Balances are 32-bit; a sum beyond the limits stays at
// INT32_MAX or INT32_MIN instead of wrapping round to the other sign. Every change of an amount in
// the game goes through these two.

// a + b, held at INT32_MIN..INT32_MAX.
int AddAmount(int a, int b);
// a - b, held at INT32_MIN..INT32_MAX.
int SubAmount(int a, int b);
