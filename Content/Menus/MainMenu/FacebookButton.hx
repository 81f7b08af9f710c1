import boot.Natives;
import flash.display.Sprite;
import flash.events.Event;
import kit.Button;
import kit.Look;

/** The career screen's way in and out of Facebook: "FACEBOOK" signs the player in, "LOG OUT" out again. The
	log-in state is looked at again now and then, since both end a while after the press. **/
class FacebookButton extends Sprite {
	public static inline var WIDTH = 200;
	static inline var HEIGHT = 56;
	static inline var CHECK_FRAMES = 30;

	var shownLoggedIn:Null<Bool> = null;
	var frames = 0;

	public function new() {
		super();
		addEventListener(Event.ENTER_FRAME, _ -> {
			if (++frames % CHECK_FRAMES == 0)
				refresh();
		});
		refresh();
	}

	function refresh():Void {
		final loggedIn = Natives.call.CBIsLoggedIntoFacebook() == true;
		if (loggedIn == shownLoggedIn)
			return;
		shownLoggedIn = loggedIn;
		while (numChildren > 0)
			removeChildAt(0);
		addChild(loggedIn
			? new Button("btnFacebookLogOut", "LOG OUT", () -> Natives.call.CBLogoutFacebook(), WIDTH, HEIGHT, Look.INK_MUTED)
			: new Button("btnFacebook", "FACEBOOK", () -> Natives.call.CBLoginFacebook(), WIDTH, HEIGHT));
	}
}
