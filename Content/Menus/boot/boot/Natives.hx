package boot;

/** The functions that the game registered: `Natives.call.CBContinue(3)`. Every object of the player answers them. **/
extern class Natives {
	static var call(get, never):Dynamic;

	private static inline function get_call():Dynamic return untyped __global__["Object"];
}
