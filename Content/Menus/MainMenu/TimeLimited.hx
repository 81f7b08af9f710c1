import boot.Natives;

/** What the time-limited event's screens share: the event that runs, the time that it has left and its prizes. **/
class TimeLimited {
	/** The prizes by their index in the player's record, and their statuses. **/
	public static inline var GRAND_PRIZE = 0;
	public static inline var CASH_PRIZE = 1;
	public static inline var COIN_PRIZE = 2;
	public static inline var REACHED = 1;
	public static inline var TAKEN = 2;

	/** The running event's id, or -1 while none runs or the service's time is not known. **/
	public static function runningId():Int {
		if (!Ui.offers("CBHasCurrentTLE") || Natives.call.CBHasCurrentTLE() != true)
			return -1;
		final status:Dynamic = Natives.call.CBGetTLEStatus();
		return status == null ? -1 : Ui.number(status.id);
	}

	/** "2 d 5 h left", "3 h 20 min left", "12 min left". **/
	public static function timeLeft():String {
		final status:Dynamic = Natives.call.CBGetTLEStatus();
		final seconds = status == null ? 0 : Ui.number(status.remainingTime);
		final days = Std.int(seconds / 86400);
		final hours = Std.int(seconds / 3600) % 24;
		final minutes = Std.int(seconds / 60) % 60;
		if (days > 0)
			return days + " d " + hours + " h left";
		if (hours > 0)
			return hours + " h " + minutes + " min left";
		return minutes + " min left";
	}

	/** "Win the Pellin Zest", without the colours that the game marks the car's name in. **/
	public static function winText(eventId:Int):String {
		final visuals:Dynamic = Natives.call.CBGetTLEVisualsData(eventId);
		return visuals == null ? "" : Ui.plain(Ui.text(visuals.strWinCar));
	}
}
