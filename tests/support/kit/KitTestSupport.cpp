// Keeps the library non-empty before its first double lands.
namespace kestrove::test { void kitTestSupportAnchor() {} }
