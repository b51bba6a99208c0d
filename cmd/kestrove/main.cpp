#include <cstdio>

#include <kestrove/BuildConfig.h>

int main()
{
    std::printf("kestrove %s\n", kestrove::build::version);
    return 0;
}
