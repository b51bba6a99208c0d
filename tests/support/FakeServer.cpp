// placeholder until the server lands
namespace kestrove::test { void fakeServerPlaceholder() {} }
