// Keeps the library non-empty until its first package lands.
namespace kestrove::ui { void anchor() {} }
