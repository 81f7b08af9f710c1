import flash.display.MovieClip;
import flash.events.Event;

/** The class of a root timeline of three frames, which places a `Lamp` named "lamp". **/
class Scripted extends MovieClip {
	public var lamp:Lamp;

	var log = "";

	public function new() {
		super();
		log += "lamp:" + lamp.totalFrames + " new:" + new Lamp().totalFrames + " ";
		(cast this : Dynamic).addFrameScript(0, note, 2, () -> {
			note();
			gotoAndStop("middle");
		}, 1, note);
	}

	public function takeLog():String return log;

	public function countFrames():Void addEventListener(Event.ENTER_FRAME, _ -> log += "tick ");

	function note():Void log += currentFrame + ":" + (currentFrame == 1 ? "" : currentLabel) + " ";
}

@:keep class Lamp extends MovieClip {
	public function new() {
		super();
		stop();
	}
}
