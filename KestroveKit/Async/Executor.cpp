// placeholder until the async core lands
namespace kestrove { void asyncPlaceholder() {} }
