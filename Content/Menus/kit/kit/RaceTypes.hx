package kit;

import boot.Natives;

/** The six race types as the player reads them, by the numbers that the game gives them: one name and one goal each,
	so that the lists, the race's start and its hints tell the same race the same way. **/
class RaceTypes {
	public static inline var TIME_TRIAL = 0;
	public static inline var ONE_ON_ONE = 4;

	public static final NAMES = ["TIME TRIAL", "RACE", "KNOCKOUT", "OVERTAKE", "ONE ON ONE", "KING OF THE HILL"];
	/** What wins each race, as the race's end judges it. `{distance}` stands for the lead that wins a one-on-one. **/
	public static final GOALS = [
		"Drive alone and beat one of the three target lap times.",
		"Finish in the top three to win.",
		"The last car drops out at the end of every lap. Be the last one left.",
		"Reach the front before the clock runs out, or be in the top three when it does.",
		"Lead your rival by {distance}, or cross the line first.",
		"The closer to the front, the faster you score. Finish in the top three by score."
	];
	static inline var DISTANCE = "{distance}";
	/** The lead that wins a one-on-one race. **/
	static inline var DUEL_LEAD_METRES = 150;
	/** Feet in a metre, as the HUD converts. **/
	static inline var FEET_PER_METRE = 3.28084;
	static inline var METRIC = 0;

	public static function name(type:Int):String return type >= 0 && type < NAMES.length ? NAMES[type] : "";

	/** The goal, with a distance in the player's units. **/
	public static function goal(type:Int):String
		return type >= 0 && type < GOALS.length ? StringTools.replace(GOALS[type], DISTANCE, distance(DUEL_LEAD_METRES)) : "";

	/** A distance in metres or, with imperial units, in whole feet. **/
	public static function distance(metres:Int):String {
		final units:Null<Float> = Natives.call.CBGGetUnitsSystem();
		return units != null && Std.int(units) != METRIC ? Std.int(metres * FEET_PER_METRE) + " ft" : metres + " m";
	}

	/** A lap time in milliseconds as "1:02.35". **/
	public static function lapTime(ms:Int):String {
		if (ms < 0)
			ms = 0;
		final minutes = Std.int(ms / 60000);
		final seconds = Std.int(ms / 1000) % 60;
		final hundredths = Std.int(ms / 10) % 100;
		return minutes + ":" + (seconds < 10 ? "0" : "") + seconds + "." + (hundredths < 10 ? "0" : "") + hundredths;
	}

	/** The medals of a time trial's three target laps, fastest first: the grade that a lap earns counts from 1. **/
	public static final MEDALS = ["GOLD", "SILVER", "BRONZE"];

	public static function medal(grade:Int):String return grade >= 1 && grade <= MEDALS.length ? MEDALS[grade - 1] : "";

	/** The three target lap times, fastest first, in milliseconds, as one line; empty when there are none. **/
	public static function targets(times:Array<Dynamic>):String {
		if (times == null)
			return "";
		final shown:Array<String> = [];
		for (i in 0...times.length) {
			final ms = Std.int(times[i]);
			if (ms > 0 && i < MEDALS.length)
				shown.push(MEDALS[i] + " " + lapTime(ms));
		}
		return shown.join("   ");
	}
}
