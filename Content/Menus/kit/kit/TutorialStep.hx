package kit;

/** The steps of the menu tutorial, by the number that the game keeps a flag for and that the callbacks take. The game
	lists the same names and numbers in its `TutorialStep`; a test holds the two lists together. **/
class TutorialStep {
	public static inline var NONE = -1;
	public static inline var FIRST_CAR = 0;
	public static inline var HOME_SCREEN = 1;
	public static inline var CAREER_SCREEN = 2;
	public static inline var FIRST_BRACKET = 3;
	public static inline var PRE_RACE_CREW = 4;
	public static inline var GARAGE_SCREEN = 5;
	public static inline var UPGRADE_SCREEN = 6;
	public static inline var MECHANICS_SCREEN = 7;
	public static inline var MECHANIC_HIRED = 8;
	public static inline var MECHANICS_DONE = 9;
	public static inline var FIRST_UPGRADE_DONE = 10;
	public static inline var RACE_MODES = 11;
	public static inline var RACE_MODES_NEXT = 12;
	public static inline var MECHANICS_NEXT = 13;
	public static inline var FRIENDS_LIST = 14;
	public static inline var GAME_CENTER = 15;

	/** Up to this step the currency bar's buttons are locked, its back button too. **/
	public static inline var LAST_STEP_LOCKING_BAR = FIRST_UPGRADE_DONE;
}
